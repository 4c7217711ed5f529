// The nominal stones of the gem-stone grading mode: one record a stone size, one list of them for
// each cut, and the settings file that keeps the lists between runs.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/archive/archive.h"

namespace kep {

/// The cuts, stored as their numbers.
enum class StoneShape : std::uint16_t {
    Round = 0,
    Pear = 1,
    Marquise = 2,
    Square = 3,
    Heart = 4,
    Oval = 5,
    EmeraldCut = 6,
    Cushion = 7,
    Trillion = 8,
};

inline constexpr int kStoneShapes = 9;

/// The dimensions of a stone record, by their letters.
enum class StoneValue { A = 0, B = 1, C = 2, D = 3, E = 4, F = 5 };

/// The dimension of a shape that is an angle: F of a heart, D of an emerald cut.
bool IsStoneAngle(StoneShape shape, StoneValue value);
/// How many of A to F a shape uses.
int StoneValueCount(StoneShape shape);

/// One nominal stone. Lengths are inches, angles radians.
class CStone {
public:
    static constexpr ArchiveClass kArchiveClass{"CStone", 1};

    void Serialize(Archive& ar);

    double Value(StoneValue which) const { return m_values[static_cast<int>(which)]; }
    /// Whether the result of a dimension counts for pass or fail.
    bool Checks(StoneValue which) const { return m_check[static_cast<int>(which)] != 0; }

    bool operator==(const CStone&) const = default;

    std::uint16_t m_shape = 0;
    /// Outline points for each fit of an end arc.
    std::uint16_t m_arcPoints = 7;
    /// A to F, and a seventh that nothing uses and every copy keeps.
    std::array<double, 7> m_values{};
    /// One flag a dimension, A to F, and a seventh kept as it stands.
    std::array<std::uint16_t, 7> m_check{1, 1, 1, 1, 1, 1, 1};
    double m_plus = 0;
    double m_minus = 0;
    double m_plusAngle = 0;
    double m_minusAngle = 0;
};

/// The nominal stones of every shape, each list in the operator's order.
struct StoneTable {
    std::array<std::vector<CStone>, kStoneShapes> lists;
    /// The shapes that the file gave lists for; the default sizes go to these. The table is
    /// always written whole.
    int shapeCount = kStoneShapes;

    std::vector<CStone>& List(int shape) { return lists.at(static_cast<std::size_t>(shape)); }
    const std::vector<CStone>& List(int shape) const {
        return lists.at(static_cast<std::size_t>(shape));
    }
    /// The record at `index` of a shape's list; null outside the table.
    const CStone* Find(int shape, int index) const;

    void Serialize(Archive& ar);
};

/// Fills `table` from the file. A missing file leaves it alone; a damaged one leaves the records
/// read before the damage. When the round list is then empty, every list gets the default sizes.
void ReadStoneFile(const std::filesystem::path& file, StoneTable& table);
[[nodiscard]] bool WriteStoneFile(const std::filesystem::path& file, StoneTable& table);
/// Appends the default sizes: three round ones, and three to every other shape of the count.
void AddDefaultStones(StoneTable& table);

}  // namespace kep
