// The width between two edges: from a line-width tool, two edge tools, two pairs of points, or a
// line and the points beside it.
#pragma once

#include "engine/measure/measure_bases.h"
#include "engine/measure/width_step.h"

namespace kep {

class CLinewidthMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CLinewidthMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    double MainValue(const CItem& item, const Readings& readings) const override;

    bool FindWidths(CItem& item) const;
    bool MeasureFromLine(CItem& item, const CItem& line) const;
    bool MeasureBetweenTools(CItem& item, const CItem& first, const CItem& second) const;
    bool MeasureBetweenPairs(CItem& item) const;
};

}  // namespace kep
