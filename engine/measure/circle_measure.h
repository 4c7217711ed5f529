// The size, the roundness and the centre of a circle in XY, taken over from one source or fitted.
#pragma once

#include "engine/measure/round_measure.h"

namespace kep {

class CCircleMeasureFeature : public CRoundMeasureFeature {
public:
    explicit CCircleMeasureFeature(CEngine& engine);

    void ShowResult(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void TakeNominals(CItem& item, bool asked) override;
    void BeforeSetup(CItem& item) override;
    void AfterSetup(CItem& item) override;

    void TakeOverCircle(CItem& item, const CItem& source) const;
    bool FitSources(CItem& item) const;
    void AddFurtherResults(CItem& item) const;
};

}  // namespace kep
