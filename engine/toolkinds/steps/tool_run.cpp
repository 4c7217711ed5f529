#include "engine/toolkinds/steps/tool_run.h"

#include <cmath>

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_base_feature.h"
#include "engine/toolkinds/steps/tool_machine.h"
#include "engine/tools/base/image_tool.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

constexpr double kSmallestFieldOfView = 0.001;
/// Fields of view whose ratio is this close to 1 are the same.
constexpr double kSameFieldOfView = 1e-6;
constexpr double kNegligibleAngle = 0.0001;

ToolOutcome FailStep(CEngine& engine, CItem& item) {
    ToolStep{item}.SetFound(false);
    // What the step's tool found on an earlier part is not there on this one.
    if (CTool* record = engine.GetTool(item.m_dwTool))
        record->m_seenFrom.reset();
    if (!engine.GetControl().skipOnFail)
        PauseForToolFailure(engine);
    return ToolOutcome::Failed;
}

}  // namespace

ToolOutcome ToolRun::Take(Path path, CToolBaseFeature& handler, CItem& item,
                          const RUN_STRUCT& run) {
    CEngine& engine = handler.Engine();
    CTool* record = engine.GetTool(item.m_dwTool);
    CImageToolFeature* tool = record ? engine.GetToolFeature(record->m_wType) : nullptr;
    if (!tool)
        return FailStep(engine, item);

    const ScopeExit livePosition{[&] { engine.EnableReadCurrentPos(false); }};
    return (ToolRun{handler, item, run, *record, *tool}.*path)();
}

ToolRun::ToolRun(CToolBaseFeature& handler, CItem& item, const RUN_STRUCT& run, CTool& record,
                 CImageToolFeature& tool)
    : m_handler{handler},
      m_engine{handler.Engine()},
      m_control{m_engine.GetControl()},
      m_item{item},
      m_step{item},
      m_run{run},
      m_record{record},
      m_tool{tool} {}

// What is asked of this call

bool ToolRun::Is(ToolType type) const {
    return m_record.m_wType == type;
}

bool ToolRun::InRunMode() const {
    return m_engine.GetMode() == WorkMode::Run;
}

/// The operator has had the tool in hand, and it is to measure as and where it was left.
bool ToolRun::IsInPlace() const {
    return m_run.m_bToolLoaded && InRunMode();
}

bool ToolRun::IsPauseTool() const {
    return m_run.m_bPause && m_tool.IfPause() && !is_internal_item(m_item.m_strName);
}

/// Whether this step has stopped for the operator, and its tool is still the active one.
bool ToolRun::IsResuming() const {
    const CTool* active = m_engine.GetTool();
    return (m_engine.GetPauseType() == PauseType::Operator || m_engine.IfWaitManualMove()) &&
           active && active->m_dwNumber == m_step.ToolNumber();
}

/// A retry takes place where the operator has put the stage.
bool ToolRun::MayMove() const {
    return m_run.m_bMove && m_engine.GetPauseType() != PauseType::ToolFailed;
}

// Setting the machine

void ToolRun::SetZoom() {
    m_engine.SetFOV(m_step.FieldOfView());
    if (m_control.correctMagnification)
        RescaleTool();
}

/// Keeps the tool over its feature when the zoom has reached another field of view than was taught.
void ToolRun::RescaleTool() {
    const double reached = m_engine.GetFOV();
    if (m_step.FieldOfView() <= kSmallestFieldOfView || reached <= kSmallestFieldOfView)
        return;
    const double widening = reached / m_step.FieldOfView();
    // Sizes are cut to whole pixels, so a field of view read back a hair off would shrink the tool
    // by a pixel at every run.
    if (std::abs(widening - 1.0) < kSameFieldOfView)
        return;
    // A tool in the middle of the image stays there, but its feature shrinks or grows all the same.
    const Size image = m_engine.GetCameraImageSize();
    const EdgeStruct middle = ToEdge({image.width / 2, image.height / 2});
    const EdgeStruct offset = (ToEdge(m_record.GetPos()) - middle) / widening;

    m_record.SetPos(TruncateToPixel(middle + offset));
    m_record.SetSize(TruncateToPixel(m_record.m_wSizeX / widening),
                     TruncateToPixel(m_record.m_wSizeY / widening));
    m_record.UpdateOffsets(image);
    m_step.SetFieldOfView(reached);
}

int ToolRun::LineOfStep() const {
    return m_engine.GetMode() == WorkMode::Modify ? m_engine.FindItem(m_item.m_strName)
                                                  : m_run.m_nLine;
}

/// Before the frame that turns with the part, tools do not turn either.
void ToolRun::ForgetNegligiblePartAngle(int line) {
    CDPoint origin;
    CDPoint alongX{1.0, 0.0, 0.0};
    m_engine.GetReverseFrame(origin, m_engine.FindFrameBefore(line));
    m_engine.GetReverseFrame(alongX, m_engine.FindFrameBefore(line));
    if (std::abs(std::atan2(alongX.y - origin.y, alongX.x - origin.x)) < kNegligibleAngle)
        m_engine.SetPartAngle(0.0);
}

void ToolRun::LoadTool() {
    if (!m_run.m_bToolLoaded && !IsResuming())
        m_tool.SetTool(m_record);
}

/// Where the stage is to stand, in machine coordinates.
CDPoint ToolRun::Target() const {
    CDPoint target = m_step.StagePosition();
    target.Offset(m_run.m_dOffset[0], m_run.m_dOffset[1], m_run.m_dOffset[2]);
    m_engine.GetReverseFrame(target, m_engine.FindFrameBefore(m_engine.GetRunLine()));
    return target;
}

/// Once a focus tool has found the surface, the tools after it stay at that height.
CDPoint ToolRun::HoldingFocus(CDPoint target) const {
    if (!m_engine.IfToolInFocus() || m_engine.GetMode() == WorkMode::Idle || Is(ToolType::Focus))
        return target;
    const StagePosition taught = ToStagePosition(target);
    return ByAxis([&](int axis) {
        return axis == m_control.focusAxis ? m_engine.GetFlyPos(axis) : taught[axis];
    });
}

void ToolRun::ShowTool(Placing placing) {
    m_engine.RepaintTool();
    if (placing == Placing::AtTarget)
        m_engine.ShowTool(m_step.ToolNumber(), ToStagePosition(Target()));
    else
        m_engine.ShowTool(m_step.ToolNumber());
}

/// Without drawing it, for the picture is about to move.
void ToolRun::ActivateTool() {
    m_engine.RepaintTool();
    m_engine.ShowTool(m_step.ToolNumber(), {}, false);
}

void ToolRun::Settle() {
    if (!m_tool.IfInView())
        Sleep(Milliseconds{m_control.toolDelay});
}

// Measuring

/// Runs the active tool where the stage stands.
bool ToolRun::Measure(Focusing focusing) {
    CapturePosition(m_engine);
    if (focusing == Focusing::ByHardwareIfFitted && FocusesByHardware(m_engine)) {
        FocusByHardware(m_engine);
        m_step.SetFound(true);
    } else {
        // The active tool may be another's, when the caller wrongly says that this one is loaded.
        m_step.SetFound(m_engine.GetToolID() == m_record.m_wType && m_engine.ProcessTool());
    }
    m_hasMeasured = true;
    return m_step.Found();
}

/// This also answers a request to move the stage, which the next tool would take for its own.
void ToolRun::MeasureInPlace(Focusing focusing) {
    m_engine.EnableWaitManualMove(false);
    Measure(focusing);
    TakePoint();
}

/// A retry gets two attempts before the run stops again.
bool ToolRun::MeasureOrPause(Focusing focusing) {
    const bool isRetry = m_engine.GetPauseType() == PauseType::ToolFailed;
    if (isRetry)
        m_engine.SetPauseType(PauseType::None);
    if ((isRetry && Measure()) || Measure(focusing)) {
        TakePoint();
        return true;
    }
    FailStep(m_engine, m_item);
    return false;
}

ToolOutcome ToolRun::Fail() {
    return FailStep(m_engine, m_item);
}

void ToolRun::TakePoint() {
    if (!m_step.Found())
        return;
    m_step.SetPosition(FoundPoint(m_engine));
    m_step.SetLaserHeight(0.0);
    m_hasPoint = true;
}

void ToolRun::TakeFocusHeight() {
    if (Is(ToolType::Focus) && m_step.Found())
        m_item.m_dPoint[kAxisZ] = m_engine.GetToolFocusPos();
}

/// Later runs come to where the stage stands now.
void ToolRun::KeepStagePosition() {
    CDPoint stage;
    m_engine.GetFlyPos(stage);
    m_engine.GetFrame(stage, m_engine.FindFrameBefore(m_engine.GetRunLine()));
    m_step.SetStagePosition(stage);
}

/// The one place where a run's edge points reach the record, so that they are converted once.
ToolOutcome ToolRun::Finish() {
    if (m_hasMeasured) {
        m_engine.UpdateToolEdge(m_step.ToolNumber());
        m_engine.ConvertEdgePoints(m_record);
        if (m_step.Found())
            m_handler.UpdateItemFromTool(m_item);
    }
    m_item.SetValid(m_step.Found());
    m_handler.Draw(m_item);
    return ToolOutcome::Done;
}

ToolOutcome ToolRun::Pause() {
    PauseForOperator(m_engine, m_item);
    if (m_control.pauseMessage)
        EngineMessageBox(m_step.Prompt());
    return ToolOutcome::Paused;
}

/// The step takes what the tool holds now: what it found before the pause, or for the operator.
void ToolRun::EndPause() {
    EndOperatorPause(m_engine);
    m_hasMeasured = m_hasMeasured || m_run.m_bProcess;
    TakePoint();
}

}  // namespace kep
