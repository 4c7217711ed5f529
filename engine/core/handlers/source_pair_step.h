// What the two sources of a line or a distance are, for the code that serves both kinds.
#pragma once

#include "engine/core/handlers/feature.h"
#include "engine/core/records/step_view.h"
#include "engine/geometry/point.h"

namespace kep {

class SourcePairStep : public StepView {
public:
    using StepView::StepView;

    SourcePair Pair() const { return State<SourcePair>(kSourcePairState); }
    void SetPair(SourcePair pair) { SetState(kSourcePairState, pair); }
    /// Where the connection touches a circle among the sources.
    Contact CircleContact() const { return State<Contact>(kContactState); }
};

/// The two ends of a line or a distance between `first` and `second`, the first two of its sources
/// that give a position, as `CFeature::GetTwoPoints` finds them. False where they do not connect.
bool TwoEndsOf(const CItem& item, const CItem* first, const CItem* second, CDPoint& from,
               CDPoint& to);

}  // namespace kep
