// What an import took from a drawing file and what it passed over, kind by kind, so that the
// operator knows whether the drawing came in whole.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devbase/entity.h"

namespace kep {

/// A kind of thing in a drawing file, in the operator's words.
struct KindWords {
    std::string one;   ///< "light polyline"
    std::string many;  ///< "light polylines"
};

/// The words of a kind named in the singular: "hatch" gives "hatches", "body" "bodies".
KindWords KindNamed(std::string_view one);

/// The kind of a figure that a converter delivers.
KindWords KindOf(const CEntity& figure);

class ImportTally {
public:
    struct Count {
        KindWords kind;
        int count = 0;
    };

    /// Counts `count` things of a kind that the import did not take.
    void PassOver(const KindWords& kind, int count = 1);
    /// Says how a file was read where it did not say, or why it could not be.
    void Note(std::string note);
    void Clear();

    /// In the order first met.
    const std::vector<Count>& PassedOver() const { return m_passedOver; }
    const std::vector<std::string>& Notes() const { return m_notes; }

private:
    std::vector<Count> m_passedOver;
    std::vector<std::string> m_notes;
};

/// "312 circles, 40 lines; passed over: 18 light polylines, 2 inserts", followed by how the file
/// was read where it did not say. The figures taken are counted by kind, in the order first met.
std::string ImportSummary(std::span<const CEntity> taken, const ImportTally& tally);
/// "passed over: 18 light polylines", and the notes; empty when there is nothing to tell.
std::string TallySummary(const ImportTally& tally);

}  // namespace kep
