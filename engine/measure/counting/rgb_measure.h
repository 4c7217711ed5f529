// The colour in the camera's picture: red, green, blue, the camera's grey level and the mean of the
// three colours, over the whole picture or at the centre of the active image tool. Each is judged
// against the value seen when the step was taught.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CRGBMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CRGBMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    void Prepare(CItem& item, Origin origin) override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
};

}  // namespace kep
