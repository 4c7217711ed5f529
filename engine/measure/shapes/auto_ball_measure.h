// The size of a ball that a ball tool has found, as a diameter, a radius or a perimeter.
#pragma once

#include "engine/measure/measure_bases.h"

namespace kep {

class CAutoBallMeasureFeature : public CDimensionBaseFeature {
public:
    explicit CAutoBallMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    void Prepare(CItem& item, Origin origin) override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    std::optional<std::string> MainTitle(const CItem& item) const override;
    std::string Detail(const CItem& item) const override;
};

}  // namespace kep
