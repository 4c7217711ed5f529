/*
 * Runs an image tool as a program step, placed at an offset from a reference point. Target turns
 * reference and offset into machine coordinates, BringToolTo moves the stage or the tool there,
 * and TakeResult stores in the item what ProcessTool measured. Teach only prepares the picking;
 * EndTeach builds the item, derives the offset and measures once. Run can return false to wait for
 * the operator, and on the next call it tells from the engine's pause type how far it had come.
 * All of them work on the engine's active tool, so the step's tool must be active before
 * ProcessTool.
 */
#include "engine/toolkinds/steps/relative_tool_feature.h"

#include "engine/core/control.h"
#include "engine/devices/step_lights.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_machine.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool_array.h"

namespace kep {
namespace {

/// Beyond this many pixels it is the stage that moves, on the models that can drive it.
constexpr double kFarthestToolMove = 50.0;

CDPoint ToolPosition(CEngine& engine) {
    return ByAxis([&](int axis) { return engine.GetPos(axis); });
}

// Null when the program no longer holds the tool's record, so callers must test it before use.
CImageToolFeature* ToolOf(CEngine& engine, const CItem& item) {
    const CTool* record = engine.GetTool(item.m_dwTool);
    return record ? engine.GetToolFeature(record->m_wType) : nullptr;
}

}  // namespace

// Placing the tool

/// In the step's frame: its origin when there is no reference, and nothing when that has gone.
std::optional<CDPoint> CRelativeToolFeature::ReferencePoint(const CItem& item) const {
    if (item.m_arrName.empty())
        return CDPoint{};
    const CItem* reference = Source(item, 0);
    if (!reference)
        return std::nullopt;
    // The point starts in machine coordinates, and GetFrame converts it in place to the step's
    // frame.
    CDPoint point = PointOf(*reference);
    Engine().GetFrame(item.m_strRefName, point);
    return point;
}

/// Where the tool belongs, in machine coordinates.
std::optional<CDPoint> CRelativeToolFeature::Target(const CItem& item) const {
    const auto reference = ReferencePoint(item);
    if (!reference)
        return std::nullopt;
    // The offset is added within the frame and the sum converted afterwards, so the offset follows
    // the frame when that turns. A reference at (1, 2) with an offset of (0.5, 0) gives (1.5, 2)
    // in the frame.
    CDPoint target = *reference + ToolStep{item}.Offset();
    Engine().GetReverseFrame(item.m_strRefName, target);
    return target;
}

void CRelativeToolFeature::BringToolTo(const CDPoint& target, const CImageToolFeature& tool) {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    const CDPoint now = ToolPosition(engine);
    // Compared in pixels and without z: a distance of 0.06 with a pixelX of 0.001 is 60 pixels,
    // which is far.
    const bool isFar =
        target.Distance(now, ProjectionPlane::XY) / control.pixelX > kFarthestToolMove;
    if (isFar && engine.Machine().HasMotorisedStage() && !tool.IfInView()) {
        MoveBesideThread(engine, target);
        engine.MoveTool0({0, 0});
    } else {
        // Machine units become pixels, with y negated between the two. With both signs 1 and
        // pixels of 0.001, a target 0.02 further along x and y moves the tool by (20, -20).
        engine.MoveToolRelative(
            TruncateToPixel({control.signX * (target.x - now.x) / control.pixelX,
                             -control.signY * (target.y - now.y) / control.pixelY}));
    }
}

/// Stores the tool as it ran, and if it found something, the point and the values.
void CRelativeToolFeature::TakeResult(CItem& item, bool found) {
    CEngine& engine = Engine();
    ToolStep step{item};
    // StoreActiveTool stands on the left of && so that it runs even when nothing was found; the
    // other way round, a failed measurement would not store the tool.
    found = StoreActiveTool(engine, item) && found;
    step.SetFound(found);
    if (found) {
        engine.ConvertEdgePoints(*engine.GetTool(step.ToolNumber()));
        step.SetPosition(FoundPoint(engine));
        step.SetLaserHeight(0.0);
        UpdateItemFromTool(item);
        item.SetValid(true);
        Draw(item);
    }
    engine.EnableReadCurrentPos(false);
}

// Teaching

TeachResult CRelativeToolFeature::Teach(StepKind, int) {
    CEngine& engine = Engine();
    engine.ClearMaskArray();
    engine.AddTeachMask(KindBit::Point);
    // A pick may be added only while there is none, which keeps to the 0 or 1 of the prompt.
    engine.EnableAddTeachItem(engine.GetNameArraySize() == 0);
    engine.EnableFinishTeach(true);
    ShowTeachPrompt(" (= 0, 1", TeachCount::Picks);
    return TeachResult::Continuing;
}

bool CRelativeToolFeature::EndTeach(bool) {
    CEngine& engine = Engine();
    CItem item;
    item.m_strRefName = engine.GetEditFrameName();
    TakePicks(item);
    AdoptWithActiveTool(item);
    ToolStep step{item};
    // The inverse of Target: a tool at (5, 3) in the frame and a reference at (4, 1) give an
    // offset of (1, 2). It needs the picks in the item already, and without a picked reference it
    // leaves the offset alone.
    if (const auto reference = ReferencePoint(item); reference && !item.m_arrName.empty()) {
        CDPoint tool = ToolPosition(engine);
        engine.GetFrame(item.m_strRefName, tool);
        step.SetOffset(tool - *reference);
    }
    if (!Setup(item))
        return GiveUp(item);
    if (!PlaceAndMeasure(item)) {
        ReportToolFailure();
        return GiveUp(item);
    }

    engine.UpdateToolEdge(step.ToolNumber());
    engine.ConvertEdgePoints(*engine.GetTool(step.ToolNumber()));
    step.SetPosition(FoundPoint(engine));
    SetItemFromTool(item);
    item.m_strName = engine.AssignItemName(item.m_wNameIndex);
    StoreMachineSettings(item);
    Draw(item);
    // An item that the program does not accept is given up together with its tool.
    return engine.AddItem(item) != kNoLine || GiveUp(item);
}

/// The set-up may have changed the offset.
bool CRelativeToolFeature::PlaceAndMeasure(const CItem& item) {
    const CImageToolFeature* tool = ToolOf(Engine(), item);
    const auto target = Target(item);
    if (!tool || !target)
        return false;
    BringToolTo(*target, *tool);
    return Engine().ProcessTool();
}

// The item has adopted a tool in the program's list by now, so dropping the item alone would leave
// that tool behind with no step to use it.
bool CRelativeToolFeature::GiveUp(const CItem& item) {
    Engine().GetProgramTools().RemoveKey(item.m_dwTool);
    return Discard(item);
}

// Adds the step without measuring; the present lights and field of view go into the item.
bool CRelativeToolFeature::Create(CItem item) {
    CEngine& engine = Engine();
    item.m_strRefName = engine.GetEditFrameName();
    AdoptWithActiveTool(item);
    LitStep lit{item};
    for (const int channel : {kTopLight, kBottomLight, kAuxLight})
        lit.SetLevel(channel, engine.GetLight(channel));
    ToolStep{item}.SetFieldOfView(engine.GetFOV());
    return engine.AddItem(item) != kNoLine || GiveUp(item);
}

bool CRelativeToolFeature::Modify(int, CItem& item) {
    CEngine& engine = Engine();
    SetSysFlag(item);
    StoreMachineSettings(item);
    // Measures where the tool stands now, without bringing it to the target. The outcome is stored
    // in the item even when the tool fails.
    TakeResult(item, engine.ProcessTool());
    if (engine.GetToolID() == ToolType::Crosshair)
        ToolStep{item}.SetPrompt(engine.GetToolPromptString());
    return item.Succeeded() || Fail(EngineText::ToolFailed);
}

// Running

bool CRelativeToolFeature::Run(CItem& item, RUN_STRUCT& run) {
    CEngine& engine = Engine();
    engine.EnableReadCurrentPos(false);
    const CImageToolFeature* tool = ToolOf(engine, item);
    const auto target = Target(item);
    if (!tool || !target)
        return StopForFailure(item);
    RestoreLights(engine, item);

    // A tool that the operator has had in hand measures where it was left.
    const bool inRun = engine.GetMode() == WorkMode::Run;
    const CTool* active = engine.GetTool();
    // Only a tool that is already active can be in hand, and only during a run. Showing it by
    // number is then skipped, so that the operator's placing is what gets measured.
    const bool inHand = inRun && active && active->m_dwNumber == item.m_dwTool &&
                        (run.m_bToolLoaded || engine.GetPauseType() == PauseType::Operator);
    if (!inHand)
        engine.ShowTool(item.m_dwTool);

    // Returns true even if the tool finds nothing; the failure is then recorded in the item and
    // does not stop the run here.
    if (run.m_bToolLoaded && inRun) {
        CapturePosition(engine);
        EndOperatorPause(engine);
        TakeResult(item, engine.ProcessTool());
        return true;
    }

    const bool pauses = inRun && run.m_bPause && tool->IfPause();
    // With a pause wanted, the first call finds the pause type None, brings the tool to its target
    // and returns false through Pause. The next call finds a pause in force, leaves the tool where
    // the operator has put it and goes on to measure.
    if (!pauses || engine.GetPauseType() == PauseType::None) {
        BringToolTo(*target, *tool);
        if (pauses)
            return Pause(item, run);
    }
    if (!engine.ProcessTool())
        return StopForFailure(item);
    EndOperatorPause(engine);
    TakeResult(item, true);
    return true;
}

/// Shows the operator what the tool finds where it has been brought, and returns false.
bool CRelativeToolFeature::Pause(CItem& item, const RUN_STRUCT& run) {
    CEngine& engine = Engine();
    engine.RepaintTool();
    engine.ShowTool();
    // A preview: only the found flag is set, while point and values wait for TakeResult.
    if (run.m_bProcess && engine.GetToolID() != ToolType::Focus)
        ToolStep{item}.SetFound(engine.ProcessTool());
    ReleaseJoystick(engine);
    if (engine.GetMoveType() != MoveType::Manual)
        PauseForOperator(engine, item);
    return false;
}

// Returns false in every case, so that Run can hand the result straight on.
bool CRelativeToolFeature::StopForFailure(CItem& item) {
    ToolStep{item}.SetFound(false);
    PauseForToolFailure(Engine());
    return false;
}

std::string CRelativeToolFeature::GetString(int index, const CItem& item) const {
    if (!Engine().GetControl().lineDetail)
        return item.m_strName;
    return DescribeTool(index, item, item.m_arrName.empty() ? "" : item.m_arrName.front());
}

}  // namespace kep
