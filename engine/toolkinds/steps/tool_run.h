// One call of a Tool step in a run: set the machine, bring the stage, measure, store.
//
// There are three ways to bring the stage, each with a file of its own: the step drives it
// (`RunDirect`), hands the move to the move thread (`RunMoveThread`), or asks the operator
// (`RunManualStage`). A step that has to wait returns and is called again. It keeps nothing in
// between: the engine's move mode, pause type and flags tell it where it left off.
#pragma once

#include <optional>

#include "engine/core/run_struct.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {

class CEngine;
class CImageToolFeature;
class CToolBaseFeature;
class CTool;
struct CONTROL_STRUCT;

enum class ToolOutcome {
    Done,     ///< Even if nothing was found, on a path that does not stop for that.
    Pending,  ///< The stage is on its way.
    Paused,   ///< The operator is to align the tool or move the stage.
    Failed,
};

constexpr bool GoesOn(ToolOutcome outcome) {
    return outcome == ToolOutcome::Done || outcome == ToolOutcome::Pending;
}

class ToolRun {
public:
    using Path = ToolOutcome (ToolRun::*)();

    /// Runs the item on one of the paths below. One without a usable tool record fails.
    static ToolOutcome Take(Path path, CToolBaseFeature& handler, CItem& item,
                            const RUN_STRUCT& run);

    ToolOutcome RunDirect();
    ToolOutcome RunMoveThread();
    ToolOutcome RunManualStage();
    /// The second half of `RunMoveThread`, once the stage has arrived.
    ToolOutcome EndRun();

private:
    enum class Focusing { ByImage, ByHardwareIfFitted };
    enum class Placing { AsStored, AtTarget };

    ToolRun(CToolBaseFeature& handler, CItem& item, const RUN_STRUCT& run, CTool& record,
            CImageToolFeature& tool);

    // What is asked of this call
    bool Is(ToolType type) const;
    bool InRunMode() const;
    bool IsInPlace() const;
    bool IsPauseTool() const;
    bool IsResuming() const;
    bool MayMove() const;
    /// False, and the operator told, when the stage cannot reach the target.
    bool IsReachable(const CDPoint& target) const;

    // Setting the machine
    void SetZoom();
    void RescaleTool();
    int LineOfStep() const;
    void ForgetNegligiblePartAngle(int line);
    void LoadTool();
    CDPoint Target() const;
    CDPoint HoldingFocus(CDPoint target) const;
    void ShowTool(Placing placing);
    void ActivateTool();
    void Settle();

    // Measuring
    bool Measure(Focusing focusing = Focusing::ByImage);
    void MeasureInPlace(Focusing focusing = Focusing::ByImage);
    bool MeasureOrPause(Focusing focusing);
    /// Marks the step not found, and stops the run for the operator unless failures are skipped.
    ToolOutcome Fail();
    void TakePoint();
    void TakeFocusHeight();
    void KeepStagePosition();
    ToolOutcome Finish();
    ToolOutcome Pause();
    void EndPause();

    // The direct path
    std::optional<ToolOutcome> ResumeAfterMove();
    bool SkipsCrosshair() const;
    bool ReadsLaser() const;
    CDPoint DirectTarget() const;
    bool CanLeaveMoveRunning() const;
    bool DriveOnSecondZ(const CDPoint& target);
    void DriveTo(const CDPoint& target, bool withZ);
    ToolOutcome RunPauseTool(const CDPoint& target);
    ToolOutcome ShowAndPause();
    void TakeOperatorsPlace();
    ToolOutcome MeasureOnArrival();
    ToolOutcome FinishWithHeights();

    // The move thread's path
    bool NeedsOperator() const;
    CDPoint QueuedTarget() const;
    ToolOutcome QueueOrMeasure();
    ToolOutcome MeasureWithoutQueuing();
    ToolOutcome RunAttended();

    // The manual stage
    ToolOutcome MeasureByHand();
    ToolOutcome MeasureByHandInRun();
    ToolOutcome PauseByHand(const CDPoint& target);
    ToolOutcome AskForMove();

    CToolBaseFeature& m_handler;
    CEngine& m_engine;
    const CONTROL_STRUCT& m_control;
    CItem& m_item;
    ToolStep m_step;
    const RUN_STRUCT& m_run;
    CTool& m_record;             ///< As stored with the step.
    CImageToolFeature& m_tool;   ///< The engine's tool of the record's type.
    bool m_hasMeasured = false;  ///< The active tool holds this step's results, in pixels.
    bool m_hasPoint = false;
};

}  // namespace kep
