/*
 * Keeps the lists of nominal stones in step with their settings file and supplies default sizes,
 * converted from millimetres to inches. One Serialize routine per type serves both saving and
 * loading, so the order of its exchanges is the file format. ReadStoneFile loads into a table of
 * its own and then moves it over the caller's, so old and new records do not mix. Defaults follow
 * a clean load or a missing file, and only while the round list is empty.
 */
#include "engine/geometry/stones/stone.h"

#include <algorithm>

#include "platform/archive/archive_file.h"
#include "platform/files/files.h"

namespace kep {
namespace {

constexpr std::uint16_t kFileVersion = 1;
constexpr std::uint16_t kRecordVersion = 2;
constexpr double kMmPerInch = 25.4;

struct DefaultSize {
    double a, b, tolerance;  // mm
};

constexpr DefaultSize kRoundSizes[] = {{0, 1.0, 0.02}, {0.5, 1.05, 0.02}, {1.0, 1.1, 0.02}};
constexpr DefaultSize kFancySizes[] = {{3.0, 3.0, 0.04}, {4.0, 4.0, 0.04}, {5.0, 2.5, 0.04}};

CStone DefaultStone(int shape, const DefaultSize& size) {
    CStone stone;
    stone.m_shape = static_cast<std::uint16_t>(shape);
    // Only A and B are set; the other dimensions and the angle tolerances stay 0. A size of 5.0 mm
    // becomes 5.0 / 25.4 = 0.19685 inches.
    stone.m_values[0] = size.a / kMmPerInch;
    stone.m_values[1] = size.b / kMmPerInch;
    stone.m_plus = stone.m_minus = size.tolerance / kMmPerInch;
    return stone;
}

}  // namespace

bool IsStoneAngle(StoneShape shape, StoneValue value) {
    return (shape == StoneShape::Heart && value == StoneValue::F) ||
           (shape == StoneShape::EmeraldCut && value == StoneValue::D);
}

int StoneValueCount(StoneShape shape) {
    switch (shape) {
    case StoneShape::Round:
    case StoneShape::Square:
    case StoneShape::Oval: return 2;
    case StoneShape::Pear:
    case StoneShape::Marquise: return 3;
    case StoneShape::EmeraldCut:
    case StoneShape::Cushion: return 4;
    case StoneShape::Heart:
    case StoneShape::Trillion: return 6;
    }
    // A shape number outside the enum matches no case and so uses no dimensions.
    return 0;
}

void CStone::Serialize(Archive& ar) {
    (void)ar.Exchange(kRecordVersion);
    ar(m_shape, m_arcPoints, m_values, m_check, m_plus, m_minus, m_plusAngle, m_minusAngle);
}

const CStone* StoneTable::Find(int shape, int index) const {
    // Tested before the call of List, whose at() would throw for a shape outside the table.
    if (shape < 0 || shape >= kStoneShapes)
        return nullptr;
    const auto& list = List(shape);
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

void StoneTable::Serialize(Archive& ar) {
    (void)ar.Exchange(kFileVersion);
    const auto count = ar.Exchange(static_cast<std::uint16_t>(kStoneShapes));
    if (ar.IsStoring()) {
        for (auto& list : lists)
            ar.Objects(list);
        return;
    }
    // A file of more shapes than the table has keeps its first lists.
    std::vector<CStone> beyond;
    // A file of 5 shapes gives a shapeCount of 5 and leaves lists 5 to 8 empty. One of 12 gives 9,
    // and its last three lists are read into `beyond` and dropped.
    shapeCount = std::min<int>(count, kStoneShapes);
    for (std::uint16_t shape = 0; shape < count; ++shape) {
        auto& list = shape < kStoneShapes ? lists[shape] : beyond;
        // A record joins its list only when it was read whole.
        for (std::size_t left = ar.Count(0); left > 0; --left) {
            CStone stone;
            ar.Object(stone);
            list.push_back(stone);
        }
    }
}

void AddDefaultStones(StoneTable& table) {
    for (const DefaultSize& size : kRoundSizes)
        table.List(0).push_back(DefaultStone(0, size));
    for (int shape = 1; shape < table.shapeCount; ++shape) {
        for (const DefaultSize& size : kFancySizes)
            table.List(shape).push_back(DefaultStone(shape, size));
    }
}

void ReadStoneFile(const std::filesystem::path& file, StoneTable& table) {
    const auto bytes = ReadFile(file);
    if (!bytes) {
        if (table.List(0).empty())
            AddDefaultStones(table);
        return;
    }
    // An empty file is a table without stones.
    StoneTable read;
    const LoadResult result =
        bytes->empty() ? LoadResult::Loaded
                       : LoadArchive(*bytes, [&read](Archive& ar) { read.Serialize(ar); });
    table = std::move(read);
    if (result == LoadResult::Loaded && table.List(0).empty())
        AddDefaultStones(table);
}

bool WriteStoneFile(const std::filesystem::path& file, StoneTable& table) {
    return SaveArchive(file, [&table](Archive& ar) { table.Serialize(ar); });
}

}  // namespace kep
