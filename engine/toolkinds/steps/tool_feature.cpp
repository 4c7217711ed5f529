/*
 * Teaches, creates, re-teaches and runs a step that measures with one image tool. Teach and Edit
 * both go through AddActiveTool, which captures the stage, measures if asked, fills an item and
 * adds it; Create builds the same item from commanded values without measuring. The found point is
 * in machine coordinates, while the stage position is in the frame before the step's line. Run
 * leaves the measuring to ToolRun and uses the engine's tool process flag to link the pass that
 * starts a move with the later one that measures.
 */
#include "engine/toolkinds/steps/tool_feature.h"

#include <cmath>
#include <utility>

#include "engine/core/control.h"
#include "engine/devices/laser_settings.h"
#include "engine/devices/step_lights.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_machine.h"
#include "engine/toolkinds/steps/tool_run.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/tool.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

// Edge points are converted at the captured position for as long as the returned guard lives. It
// has to be kept in a named variable, or it switches the reading off again at once.
auto AtCapturedPosition(CEngine& engine) {
    engine.EnableReadCurrentPos(true);
    return ScopeExit{[&engine] { engine.EnableReadCurrentPos(false); }};
}

}  // namespace

// Teaching

TeachResult CToolFeature::Teach(StepKind kind, int measure) {
    if (kind == StepKind::Tool)
        AddActiveTool(Role::Hit, measure != kTakeAsItIs);
    return TeachResult::Accepted;
}

bool CToolFeature::Edit(StepKind kind, int measure) {
    // Another kind adds nothing and returns false. Any argument but kTakeAsItIs measures first.
    return kind == StepKind::Tool && AddActiveTool(Role::Step, measure != kTakeAsItIs);
}

bool CToolFeature::AddActiveTool(Role role, bool measure) {
    CEngine& engine = Engine();
    // The capture also serves TakeTaughtPoint, which converts the edge points at this position, so
    // it has to come before it.
    CDPoint stage = CaptureSteadyPosition(engine);
    engine.GetFrame(stage, engine.FindFrameBefore(engine.GetEditLine()));
    // The active tool is checked first, so nothing is measured without one. Without measuring, the
    // step takes what the tool already holds.
    if (!engine.GetTool() || (measure && !MeasureForTeaching()))
        return ReportToolFailure();

    CItem item;
    AdoptWithActiveTool(item);
    ToolStep step{item};
    step.SetStagePosition(stage);
    step.SetUsesSecondZ(engine.IfTwainZ());
    TakeTaughtPoint(item);
    // This comes after TakeTaughtPoint, which would overwrite the z that the laser sets. The test
    // is whether there was a reading at all, so a height of 0 passes.
    if (engine.GetToolID() == ToolType::Crosshair && engine.GetTool()->GetFlag(ToolFlag::Outlier) &&
        !ApplyLaserHeight(engine, item))
        return ReportToolFailure();
    StoreMachineSettings(item);
    return Add(std::move(item), role);
}

// Target tools learn their pattern through TeachTool instead of being processed. Focusing by
// hardware replaces ProcessTool and always counts as a success.
bool CToolFeature::MeasureForTeaching() {
    CEngine& engine = Engine();
    switch (engine.GetToolID()) {
    case ToolType::CrossTarget:
    case ToolType::RectTarget:
    case ToolType::CircleTarget: return engine.TeachTool();
    default:
        if (!FocusesByHardware(engine))
            return engine.ProcessTool();
        FocusByHardware(engine);
        return true;
    }
}

/// From the record, which holds what the active tool has just found.
void CToolFeature::TakeTaughtPoint(CItem& item) {
    CEngine& engine = Engine();
    const auto captured = AtCapturedPosition(engine);
    // SetItemFromTool expects edge points in machine coordinates, so the conversion comes first.
    // It changes the record itself and must not be repeated on the same points.
    engine.ConvertEdgePoints(*engine.GetTool(item.m_dwTool));
    SetItemFromTool(item);
    CDPoint point = FoundPoint(engine);
    if (engine.GetToolID() == ToolType::Focus)
        point.z = engine.GetToolFocusPos();
    ToolStep{item}.SetPosition(point);
}

bool CToolFeature::Add(CItem item, Role role) {
    CEngine& engine = Engine();
    // The measuring wizard's first hit also becomes the program's first step.
    const bool isInternal =
        role == Role::Hit && !(engine.GetTotal() == 0 && engine.GetMode() == WorkMode::Pick);
    // A hit normally goes to the step being taught under a teach name. In Pick mode with an empty
    // program it is named and added like a step instead.
    item.m_strName = isInternal ? engine.GetTeachName()
                                : engine.AssignItemName(item.m_wNameIndex,
                                                        role == Role::Hit || !engine.IfOffline());
    // Draw copies the item's name into the figure, so the name has to be set by now.
    Draw(item);
    if ((isInternal ? engine.AddTeachItem(item) : engine.AddItem(item)) == kNoLine) {
        engine.DeleteTool(item);
        return false;
    }
    if (role == Role::Hit)
        engine.AddNameString(item.m_strName, true);
    return true;
}

bool CToolFeature::Create(CItem item) {
    CEngine& engine = Engine();
    AdoptWithActiveTool(item);
    ToolStep step{item};
    CDPoint stage = ByAxis([&](int axis) { return engine.GetCommandFlyPos(axis); });
    // The found point is taken before GetFrame converts the same variable in place for the stage
    // position.
    step.SetPosition(stage);
    engine.GetFrame(stage, engine.FindFrameBefore(engine.GetEditLine()));
    step.SetStagePosition(stage);

    // Old values are cleared, so that only what SetItemFromTool sets remains.
    item.m_dValue = {};
    SetItemFromTool(item);
    LitStep lit{item};
    for (const int channel : {kTopLight, kBottomLight, kAuxLight})
        lit.SetLevel(channel, engine.GetLightCommand(channel));
    step.SetFieldOfView(engine.GetCommandZoomFOV());
    Draw(item);
    if (AddToProgram(item))
        return true;
    engine.DeleteTool(item);
    return false;
}

bool CToolFeature::Modify(int, CItem& item) {
    CEngine& engine = Engine();
    ToolStep step{item};
    SetSysFlag(item);
    StoreMachineSettings(item);
    CDPoint stage = CaptureSteadyPosition(engine);
    engine.GetFrame(stage, engine.FindFrameBefore(engine.GetActiveLine()));
    step.SetStagePosition(stage);
    step.SetUsesSecondZ(engine.IfTwainZ());

    const bool measured = engine.ProcessTool();
    // StoreActiveTool stands on the left so that it runs even after a failed measurement: the
    // record takes the new settings either way.
    const bool found = StoreActiveTool(engine, item) && measured;
    step.SetFound(found);
    item.SetValid(found);
    if (found) {
        TakeTaughtPoint(item);
    } else {
        // The shape follows from the new settings even so, since the next run may succeed.
        CItem reshaped = item;
        // Working on a copy keeps the item's old values; only the prompt, the kind and the state
        // are taken over.
        SetItemFromTool(reshaped);
        step.SetPrompt(ToolStep{reshaped}.Prompt());
        item.m_dwKind = reshaped.m_dwKind;
        item.m_dwState = reshaped.m_dwState;
    }
    Draw(item);
    return found || Fail(EngineText::ToolFailed);
}

// Running

bool CToolFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    engine.GetLaser().pointMovesZ = true;
    engine.EnableReadCurrentPos(false);
    // Without the move thread the step is done within this one call. With it, a step may take
    // several: one starts the move, the next ones return true while the thread is busy, and the
    // last finds the flag set and measures.
    if (!engine.IfInMoveThread())
        return GoesOn(ToolRun::Take(&ToolRun::RunDirect, *this, item, run));
    if (!engine.IfMoveThreadDone())
        return true;
    if (engine.IfInToolProcess()) {
        const bool measured = EndRun(item, run);
        // Lowered whether or not the tool succeeded, so that the next step does not begin by
        // measuring.
        engine.SetToolProcessFlag(false);
        return measured;
    }

    const RunStatus status = engine.GetRunStatus();
    // Raised before RunMoveThread, and only in a live run.
    if (engine.GetMode() == WorkMode::Run &&
        (status == RunStatus::Running || status == RunStatus::Requested))
        engine.SetToolProcessFlag(true);
    const ToolOutcome outcome = ToolRun::Take(&ToolRun::RunMoveThread, *this, item, run);

    // Where the run may go on without coming back to this step, the next tool would take the flag
    // for its own and be measured here.
    if (outcome == ToolOutcome::Failed ||
        (outcome == ToolOutcome::Done && engine.GetMoveType() == MoveType::Manual))
        engine.SetToolProcessFlag(false);
    return GoesOn(outcome);
}

bool CToolFeature::EndRun(CItem& item, RUN_STRUCT& run) {
    return GoesOn(ToolRun::Take(&ToolRun::EndRun, *this, item, run));
}

std::string CToolFeature::GetString(int index, const CItem& item) const {
    const CONTROL_STRUCT& control = Engine().GetControl();
    // The lowest bit of programSetting overrides lineDetail: with detail on, 2 gives the full
    // description and 3 only the name.
    const bool namesOnly = !control.lineDetail || (control.programSetting & 1);
    return namesOnly ? item.m_strName : DescribeTool(index, item);
}

}  // namespace kep
