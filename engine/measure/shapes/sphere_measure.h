// The size and the centre of a sphere.
#pragma once

#include "engine/measure/round_measure.h"

namespace kep {

class CSphereMeasureFeature : public CRoundMeasureFeature {
public:
    explicit CSphereMeasureFeature(CEngine& engine);

    void Draw(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;

    // Measure passes this to FitCompensated as the fit to run. It returns false when no sphere can
    // be fitted, and then stores no centre or radius.
    bool FitSphere(CItem& item) const;
};

}  // namespace kep
