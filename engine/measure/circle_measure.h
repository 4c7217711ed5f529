// The size, the roundness and the centre of a circle in XY, taken over from one source or fitted.
#pragma once

#include "engine/measure/round_measure.h"

namespace kep {

class CCircleMeasureFeature : public CRoundMeasureFeature {
public:
    explicit CCircleMeasureFeature(CEngine& engine);

    void ShowResult(CItem& item) override;

protected:
    CCircleMeasureFeature(CEngine& engine, const MeasureKind& kind);

    MeasurePickRule NextPick(const Picks& picks) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void TakeNominals(CItem& item, bool asked) override;
    void BeforeSetup(CItem& item) override;
    void AfterSetup(CItem& item) override;

    /// Copies a circle that a source holds, with the length of the outline its tool traced.
    void TakeOverCircle(CItem& item, const CItem& source) const;
    bool FitSources(CItem& item) const;
    void AddFurtherResults(CItem& item) const;

private:
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
};

/// One ball that a ball tool found, measured as a circle. Taught from that ball alone; a step made
/// otherwise may name several sources, through which a circle is fitted.
class CAutoBallGridMeasureFeature : public CCircleMeasureFeature {
public:
    explicit CAutoBallGridMeasureFeature(CEngine& engine);

    /// The window has no page for a ball of a grid; teaching still relabels its first result.
    bool CanSetup(const CItem&) const override { return false; }

    void ShowResult(CItem& item) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void TakeNominals(CItem& item, bool asked) override;
    void BeforeSetup(CItem& item) override;
    void AfterSetup(CItem& item) override;
};

}  // namespace kep
