// The coordinates of a point, or of the mean of several.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CPointMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CPointMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void Prepare(CItem& item, Origin origin) override;
    void TakeNominals(CItem& item, bool asked) override;
    void AfterSetup(CItem& item) override;
};

}  // namespace kep
