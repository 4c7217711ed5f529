// What the measurements of a width share: three results, for the average, the least and the
// greatest.
#pragma once

#include "engine/measure/measure_bases.h"
#include "engine/measure/width_step.h"

namespace kep {

class CWidthMeasureFeature : public CDimensionBaseFeature {
public:
    using CDimensionBaseFeature::CDimensionBaseFeature;

private:
    /// Stores them in the item, through `WidthStep`.
    virtual bool FindWidths(CItem& item) const = 0;

    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    double MainValue(const CItem& item, const Readings& readings) const override;
};

}  // namespace kep
