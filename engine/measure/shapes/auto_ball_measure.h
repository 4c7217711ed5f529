// The size of a ball that a ball tool has found, as a diameter, a radius or a perimeter.
#pragma once

#include "engine/measure/round_measure.h"

namespace kep {

/// Its figure is a measured circle's.
class CAutoBallMeasureFeature : public CRoundMeasureFeature {
public:
    explicit CAutoBallMeasureFeature(CEngine& engine);

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    void Prepare(CItem& item, Origin origin) override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    std::optional<std::string> MainTitle(const CItem& item) const override;
    std::string Detail(const CItem& item) const override;
};

}  // namespace kep
