// A scan: the stage goes to a start position and from there, at the inspection speed, to an end
// position, while the tools and features that follow sample the part.
#pragma once

#include <optional>
#include <string>

#include "devbase/motion/axis_config.h"
#include "engine/core/records/step_view.h"
#include "engine/features/outline/computed_feature.h"

namespace kep {

/// What a Scan To step keeps beside its picks and its point.
class ScanToStep : public StepView {
public:
    using StepView::StepView;

    /// Teaching leaves states 1 and 2 at 0, as stored programs have them.
    void ClearTaughtStates() {
        SetState(1, 0);
        SetState(2, 0);
    }
};

class CScanToFeature : public CGeometryBaseFeature {
public:
    explicit CScanToFeature(CEngine& engine);

    bool CanModify() const override { return true; }
    bool CanRename() const override { return true; }
    bool CanSetup(const CItem&) const override { return false; }
    bool Setup(CItem&) override { return true; }
    void Draw(CItem&) override {}
    /// Fails when the start or the end is not there any more.
    bool Run(CItem& item, RUN_STRUCT& run) override;

    std::string GetString(int, const CItem& item) const override { return item.m_strName; }
    bool GetSetup(CItem& item, int layout) override;

private:
    PickTerms NextPick() const override;
    bool Settle(CItem& item) override;
    bool Compute(CItem& item, bool) override;

    /// Where the stage is to go for a referenced position, in machine coordinates.
    std::optional<StagePosition> Target(const CItem& item, int source, const RUN_STRUCT& run) const;
    bool QueueScan(const CItem& item, const StagePosition& start, const StagePosition& end);

    /// The scan that was queued last, until the thread has done it.
    struct Queued {
        std::string name;
        StagePosition start;
        StagePosition end;
    };
    std::optional<Queued> m_queued;
};

}  // namespace kep
