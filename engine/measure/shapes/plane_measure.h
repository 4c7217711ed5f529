// The flatness of a plane and its angles with the axes of the datum.
#pragma once

#include "engine/measure/shapes/attitude_measure.h"

#include <array>

namespace kep {

class CPlaneMeasureFeature : public CAttitudeMeasureFeature {
public:
    explicit CPlaneMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;

    std::array<double, 3> AnglesInFrame(const CItem& item, const CDPlane& plane) const;
};

}  // namespace kep
