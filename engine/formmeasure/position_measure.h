// True position: where a point, a circle or a line width lies in the step's frame against its
// basic position, as a circular zone that a feature of size may widen by its departure from its
// material limit, and by that of the frame's first datum.
#pragma once

#include "engine/measure/measure_outline.h"

namespace kep {

class CPositionMeasureFeature : public CMeasureOutline {
public:
    explicit CPositionMeasureFeature(CEngine& engine);

    /// The step is valid afterwards exactly if its feature exists and holds data of this run.
    bool Calculation(CItem& item, bool showMessages) override;
    /// Lists the position, the size and the basic coordinates that are shown, and puts back the
    /// basic position that a run has shifted.
    void ShowResult(CItem& item) override;
    /// A cancelled dialog leaves the step as it was.
    bool Setup(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    MeasurePickRule NextPick(const Picks& picks) const override;
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
    void Prepare(CItem& item, Origin origin) override;
    void TakeNominals(CItem& item, bool asked) override;
    /// The position keeps the verdict of its material condition; the others are judged by type.
    void JudgeResults(CItem& item) const override;

    double DatumBonus(CItem& item) const;
    void TakeBasicPosition(CItem& item, const CDPoint& at) const;
};

}  // namespace kep
