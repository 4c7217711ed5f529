// The width between two edges: from a line-width tool, two edge tools, two pairs of points, or a
// line and the points beside it.
#pragma once

#include "engine/measure/width_measure.h"

namespace kep {

class CLinewidthMeasureFeature : public CWidthMeasureFeature {
public:
    explicit CLinewidthMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    bool FindWidths(CItem& item) const override;

    bool MeasureFromLine(CItem& item, const CItem& line) const;
    bool MeasureBetweenTools(CItem& item, const CItem& first, const CItem& second) const;
    bool MeasureBetweenPairs(CItem& item) const;
};

}  // namespace kep
