// The wall between two circular edges, point by point as two circle or arc tools have found them.
#pragma once

#include "engine/measure/width_measure.h"

namespace kep {

class CThicknessMeasureFeature : public CWidthMeasureFeature {
public:
    explicit CThicknessMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    bool FindWidths(CItem& item) const override;
};

}  // namespace kep
