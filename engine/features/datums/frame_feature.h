// The Frame step: a datum from points, lines or a plane. Unless it stands on a plane, the frame is
// level with the machine.
#pragma once

#include <string>

#include "engine/features/datums/frame_outline.h"

namespace kep {

/// How the program list names the axis that a direction becomes.
std::string AxisLetter(FrameAxis axis);
/// The letters of the axes that the step selects, up to and including `last`.
std::vector<std::string> SelectedAxes(const FrameStep& step, FrameAxis last = FrameAxis::Z);

class CFrameFeature : public CFrameBaseFeature {
public:
    explicit CFrameFeature(CEngine& engine);

protected:
    using CFrameBaseFeature::CFrameBaseFeature;

    bool Classify(CItem& item) override;

private:
    PickTerms NextPick() const override;
    std::optional<Datum> Build(CItem& item, const DatumBasis& basis) const override;
    std::string Detail(const CItem& item) const override;
};

}  // namespace kep
