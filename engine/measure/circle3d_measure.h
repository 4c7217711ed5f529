// The size, the roundness and the centre of a circle that lies in any plane.
#pragma once

#include "engine/measure/round_measure.h"

namespace kep {

class C3DCircleMeasureFeature : public CRoundMeasureFeature {
public:
    explicit C3DCircleMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;

    bool FitCircle(CItem& item) const;
};

}  // namespace kep
