// Judges the objects of a counting step: their number against a limit under one of five
// comparisons, or how many of them fall in each of up to six size ranges, each of which allows so
// many. Objects outside an optional reference circle fall in no range, and a range can record its
// objects in count group 4.
#pragma once

#include "engine/measure/counting/counting_feature.h"

namespace kep {

class CAnalysisVision;
class CheckCountStep;

class CCheckCountMeasureFeature : public CCountingFeature {
public:
    /// Where a range records its objects.
    static constexpr int kRecordGroup = 4;

    explicit CCheckCountMeasureFeature(CEngine& engine);

    /// False only without a source. A check that fails is a failed result, not a failed step.
    bool Calculation(CItem& item, bool showMessages) override;
    /// Files the check, or each range, under the run-time name.
    bool Run(CItem& item, RUN_STRUCT& run) override;
    /// Calculates afresh whatever the dialog's answer.
    bool Setup(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    struct Sorting;

    MeasurePickRule NextPick(int picked) const override;
    void Prepare(CItem& item) override;
    void CheckNumber(CItem& item, int found) const;
    /// Objects of a count group, with what they are recorded as.
    void SortCollected(CItem& item, const CItem& source, Sorting& sorting, int range);
    /// Objects of the last analysis.
    void SortAnalysed(CItem& item, Sorting& sorting, int range);
};

}  // namespace kep
