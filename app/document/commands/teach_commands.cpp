// The step commands: each adds a program step of one kind, either inserted at once or taught from
// image tools and earlier steps. Also the command that enters the active tool as a step.
#include <algorithm>
#include <string>
#include <vector>

#include "app/document/commands/document_commands.h"
#include "app/document/commands/step_commands.h"
#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/item_bits.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

/// Which rule enables a step command.
enum class StepRule { Flow, Feature, Frame, Construction, Measurement };

enum class StepAction { Insert, Teach };

struct StepCommand {
    CommandId id;
    StepKind kind;
    StepAction action;
    StepRule rule;
};

constexpr StepAction I = StepAction::Insert;
constexpr StepAction T = StepAction::Teach;

constexpr StepCommand kStepCommands[] = {
    // Steps that are complete when inserted.
    {CommandId::CreatePointBuffer, StepKind::CreatePointBuffer, I, StepRule::Feature},
    {CommandId::Move, StepKind::MoveTo, I, StepRule::Flow},
    {CommandId::TranslateFrame, StepKind::TranslateFrame, I, StepRule::Frame},
    {CommandId::RotateFrame, StepKind::RotateFrame, I, StepRule::Frame},
    {CommandId::Do, StepKind::Do, I, StepRule::Flow},
    {CommandId::Prompt, StepKind::Prompt, I, StepRule::Flow},
    {CommandId::Comment, StepKind::Comment, I, StepRule::Flow},
    {CommandId::UserText, StepKind::Input, I, StepRule::Flow},
    {CommandId::Delay, StepKind::Delay, I, StepRule::Flow},
    {CommandId::SetCalibration, StepKind::SetCalibration, I, StepRule::Flow},
    {CommandId::InPort, StepKind::InPort, I, StepRule::Flow},
    {CommandId::OutPort, StepKind::OutPort, I, StepRule::Flow},
    {CommandId::Else, StepKind::Else, I, StepRule::Flow},
    {CommandId::Endif, StepKind::Endif, I, StepRule::Flow},
    {CommandId::Camera, StepKind::Camera, I, StepRule::Flow},
    {CommandId::GetCommand, StepKind::GetCommand, I, StepRule::Flow},
    {CommandId::Section, StepKind::Section, I, StepRule::Flow},
    {CommandId::Goto, StepKind::Goto, I, StepRule::Flow},
    {CommandId::Label, StepKind::Label, I, StepRule::Flow},
    {CommandId::Execute, StepKind::Execute, I, StepRule::Flow},
    {CommandId::Call, StepKind::Call, I, StepRule::Flow},
    {CommandId::Math, StepKind::Math, I, StepRule::Construction},
    {CommandId::Imaging, StepKind::Imaging, I, StepRule::Flow},
    {CommandId::ImagingCompare, StepKind::Imaging, I, StepRule::Flow},
    {CommandId::DdeCommand, StepKind::DdeCommand, I, StepRule::Flow},
    {CommandId::SendCommand, StepKind::Command, I, StepRule::Flow},
    {CommandId::InitVariable, StepKind::InitVariable, I, StepRule::Flow},
    {CommandId::ReadBarcode, StepKind::ReadBarcode, I, StepRule::Flow},
    {CommandId::GetMessage, StepKind::GetMsg, I, StepRule::Flow},
    {CommandId::SetMotion, StepKind::SetMotion, I, StepRule::Flow},
    {CommandId::Control, StepKind::Control, I, StepRule::Flow},
    {CommandId::Profiling3D, StepKind::Profiling3D, I, StepRule::Flow},
    {CommandId::CreateResultBuffer, StepKind::CreateResultBuffer, I, StepRule::Measurement},
    {CommandId::UserMeasurement, StepKind::MeasureInput, I, StepRule::Measurement},
    {CommandId::StoreImage, StepKind::StoreImage, I, StepRule::Flow},
    {CommandId::LoadImage, StepKind::LoadImage, I, StepRule::Flow},

    // Features.
    {CommandId::RelativeTool, StepKind::RelativeTool, T, StepRule::Feature},
    {CommandId::Point, StepKind::Point, T, StepRule::Feature},
    {CommandId::Line, StepKind::Line, T, StepRule::Feature},
    {CommandId::Plane, StepKind::Plane, T, StepRule::Feature},
    {CommandId::Line3D, StepKind::Line3D, T, StepRule::Feature},
    {CommandId::Circle, StepKind::Circle, T, StepRule::Feature},
    {CommandId::Arc, StepKind::Arc, T, StepRule::Feature},
    {CommandId::Slot, StepKind::Slot, T, StepRule::Feature},
    {CommandId::Group, StepKind::Group, T, StepRule::Feature},
    {CommandId::LaserLineScan, StepKind::LaserLine, T, StepRule::Feature},
    {CommandId::LaserAreaScan, StepKind::LaserArea, T, StepRule::Feature},
    {CommandId::GageBall, StepKind::GageBall, T, StepRule::Feature},
    {CommandId::GageDiameter, StepKind::GageDiameter, T, StepRule::Feature},
    {CommandId::AddPointBuffer, StepKind::AddPointBuffer, T, StepRule::Feature},
    {CommandId::ClearPointBuffer, StepKind::ClearPointBuffer, T, StepRule::Feature},
    {CommandId::Scan, StepKind::ScanTo, T, StepRule::Feature},
    {CommandId::LaserPoint, StepKind::LaserPoint, T, StepRule::Feature},
    {CommandId::LaserInit, StepKind::LaserSetting, T, StepRule::Feature},

    // Datum frames.
    {CommandId::DatumFrame, StepKind::Frame, T, StepRule::Frame},
    {CommandId::ZeroPoint, StepKind::Zero, T, StepRule::Frame},
    {CommandId::Alignment, StepKind::Alignment, T, StepRule::Frame},
    {CommandId::PrimaryPlane, StepKind::PrimaryPlane, T, StepRule::Frame},
    {CommandId::SecondaryLine, StepKind::SecondaryLine, T, StepRule::Frame},
    {CommandId::ZeroPlane, StepKind::ZeroPlane, T, StepRule::Frame},

    // Constructions.
    {CommandId::Offset, StepKind::Offset, T, StepRule::Construction},
    {CommandId::Intersect, StepKind::Intersect, T, StepRule::Construction},
    {CommandId::Rotate, StepKind::Rotate, T, StepRule::Construction},
    {CommandId::Parallel, StepKind::Parallel, T, StepRule::Construction},
    {CommandId::Bisect, StepKind::Bisect, T, StepRule::Construction},
    {CommandId::Mirror, StepKind::Mirror, T, StepRule::Construction},
    {CommandId::Perpendicular, StepKind::Perpendicular, T, StepRule::Construction},
    {CommandId::Project, StepKind::Project, T, StepRule::Construction},

    // Program functions that pick earlier steps.
    {CommandId::While, StepKind::While, T, StepRule::Flow},
    {CommandId::If, StepKind::If, T, StepRule::Flow},
    {CommandId::Elseif, StepKind::Elseif, T, StepRule::Flow},
    {CommandId::CaptureStep, StepKind::Capture, T, StepRule::Flow},
    {CommandId::SendData, StepKind::SendData, T, StepRule::Flow},
    {CommandId::Ocr, StepKind::Ocr, T, StepRule::Flow},
    {CommandId::AddResult, StepKind::AddResult, T, StepRule::Flow},
    {CommandId::PopResult, StepKind::PopResult, T, StepRule::Flow},
    {CommandId::SendMessage, StepKind::SendMsg, T, StepRule::Flow},

    // Measurements and result buffers.
    {CommandId::MeasureDistance, StepKind::MeasureDistance, T, StepRule::Measurement},
    {CommandId::MeasureAngle, StepKind::MeasureAngle, T, StepRule::Measurement},
    {CommandId::MeasureCircularity, StepKind::MeasureCircularity, T, StepRule::Measurement},
    {CommandId::MeasureStraightness, StepKind::MeasureStraightness, T, StepRule::Measurement},
    {CommandId::MeasureFlatness, StepKind::MeasureFlatness, T, StepRule::Measurement},
    {CommandId::MeasureConcentricity, StepKind::MeasureConcentricity, T, StepRule::Measurement},
    {CommandId::MeasureParallelism, StepKind::MeasureParallelism, T, StepRule::Measurement},
    {CommandId::MeasurePerpendicularity, StepKind::MeasurePerpendicularity, T,
     StepRule::Measurement},
    {CommandId::MeasureAngularity, StepKind::MeasureAngularity, T, StepRule::Measurement},
    {CommandId::MeasureInterval, StepKind::MeasureInterval, T, StepRule::Measurement},
    {CommandId::MeasureEllipse, StepKind::MeasureEllipse, T, StepRule::Measurement},
    {CommandId::MeasureSlot, StepKind::MeasureSlot, T, StepRule::Measurement},
    {CommandId::MeasureRunout, StepKind::MeasureCircularRunout, T, StepRule::Measurement},
    {CommandId::MeasureSize, StepKind::MeasureSize, T, StepRule::Measurement},
    {CommandId::MeasureStatistics, StepKind::MeasureStatistics, T, StepRule::Measurement},
    {CommandId::AddResultBuffer, StepKind::AddResultBuffer, T, StepRule::Measurement},
    {CommandId::ClearResultBuffer, StepKind::ClearResultBuffer, T, StepRule::Measurement},
    {CommandId::MeasureCurve, StepKind::MeasureCurve, T, StepRule::Measurement},
    {CommandId::MeasureProfile, StepKind::MeasureProfile, T, StepRule::Measurement},
    {CommandId::MeasureCone, StepKind::MeasureCone, T, StepRule::Measurement},
    {CommandId::MeasureSphere, StepKind::MeasureSphere, T, StepRule::Measurement},
    {CommandId::MeasureCylinder, StepKind::MeasureCylinder, T, StepRule::Measurement},
    {CommandId::MeasureLength, StepKind::MeasureLength, T, StepRule::Measurement},
    {CommandId::MeasureCounting, StepKind::Count, T, StepRule::Measurement},
    {CommandId::MeasureLine, StepKind::MeasureLine, T, StepRule::Measurement},
    {CommandId::MeasurePlane, StepKind::MeasurePlane, T, StepRule::Measurement},
    {CommandId::MeasureLine3D, StepKind::MeasureLine3D, T, StepRule::Measurement},
    {CommandId::AutoBall, StepKind::MeasureAutoBall, T, StepRule::Measurement},
    {CommandId::AutoBallGrid, StepKind::MeasureAutoBallGrid, T, StepRule::Measurement},
    {CommandId::Detecting, StepKind::MeasureDetecting, T, StepRule::Measurement},
    {CommandId::MeasureCustom, StepKind::MeasureCustom, T, StepRule::Measurement},
    {CommandId::MeasureRgb, StepKind::MeasureRgb, T, StepRule::Measurement},
    {CommandId::AddCount, StepKind::AddCount, T, StepRule::Measurement},
    {CommandId::CheckCount, StepKind::CheckCount, T, StepRule::Measurement},
    {CommandId::MeasureCount, StepKind::MeasureCount, T, StepRule::Measurement},
    {CommandId::MeasureThickness, StepKind::MeasureThickness, T, StepRule::Measurement},
};

/// Measurements that are first made from the program lines the operator selected, when these are
/// of the kind the measurement takes.
struct SelectionMeasurement {
    CommandId id;
    StepKind kind;
    KindBit takes;
};

constexpr SelectionMeasurement kSelectionMeasurements[] = {
    {CommandId::MeasurePoint, StepKind::MeasurePoint, KindBit::Point},
    {CommandId::MeasureCircle, StepKind::MeasureCircle, KindBit::Circle},
    {CommandId::MeasurePosition, StepKind::MeasurePosition, KindBit::Circle},
    {CommandId::MeasureCircle3D, StepKind::MeasureCircle3D, KindBit::Circle3D},
};

/// Kinds that have a handler but no step command.
constexpr StepKind kKindsNotTaughtByMenus[] = {
    StepKind::Probe,       // inserted when the touch probe triggers while a program is taught
    StepKind::Trace,       // its command is carried out by no window
    StepKind::MoveToStep,  // made by a text program's .MOVETO
    StepKind::Copy,        // made by a text program's .COPY
    // Kept, run and set up where a stored program holds them; nothing here makes new ones.
    StepKind::SendCommand,
    StepKind::Scan,
};

bool IsIdle(WorkMode mode) {
    return mode == WorkMode::Idle || mode == WorkMode::Insert;
}

bool ToolsHidden(const CKEDoc& doc) {
    return doc.Settings().tool.hide;
}

bool FlowAllowed(const CKEDoc& doc) {
    return IsIdle(doc.Engine().GetMode()) && !doc.IsImageModeActive() &&
           (!ToolsHidden(doc) || doc.Settings().IsSmallModel());
}

bool WizardAllows(const CEngine& engine, StepRule rule, StepKind kind) {
    switch (rule) {
    case StepRule::Feature: return engine.CanDoWizardFeature(kind);
    case StepRule::Frame: return engine.CanDoWizardCoordinate(kind);
    case StepRule::Construction: return engine.CanDoWizardContruct(kind);
    case StepRule::Measurement: return engine.CanDoWizardMeas(kind);
    case StepRule::Flow: return false;
    }
    return false;
}

bool MayAddStep(const CKEDoc& doc, StepRule rule, StepKind kind) {
    if (rule == StepRule::Flow)
        return FlowAllowed(doc);
    const CEngine& engine = doc.Engine();
    const bool measurement = rule == StepRule::Measurement;
    if (ToolsHidden(doc) && !(measurement && doc.Settings().IsSmallModel()))
        return false;
    switch (engine.GetMode()) {
    case WorkMode::Idle:
    case WorkMode::Insert: return !doc.IsImageModeActive();
    case WorkMode::Pick: return WizardAllows(engine, rule, kind);
    case WorkMode::Teach: {
        if (measurement)
            return false;
        // Only the feature being taught, before anything is picked for it, and not twice.
        const CFeature* taught = engine.GetTeachFeature();
        return doc.PendingTeachKind() != kind && taught && taught->IsA() == kind &&
               engine.GetNameArraySize() == 0;
    }
    default: return false;
    }
}

/// During a teach the frame, construction or measurement chosen to follow it is marked.
bool MarksPendingKind(StepRule rule) {
    return rule != StepRule::Flow && rule != StepRule::Feature;
}

bool IsPendingKind(const CKEDoc& doc, StepKind kind) {
    return doc.Engine().GetMode() == WorkMode::Teach && doc.PendingTeachKind() == kind;
}

/// The rules that mark the command of the step being taught give it a dot.
void AddMarkedByRule(CKEDoc& doc, CommandRow row, StepRule rule, StepKind kind) {
    if (MarksPendingKind(rule)) {
        row.checked = [&doc, kind] { return IsPendingKind(doc, kind); };
        row.radio = true;
    }
    doc.AddCommand(row);
}

/// Conditions of single commands on top of their rule.
bool MeetsOwnCondition(const CKEDoc& doc, CommandId id) {
    switch (id) {
    case CommandId::TranslateFrame:
    case CommandId::RotateFrame: return doc.Engine().GetFrameTotal() >= 2;
    case CommandId::SetCalibration: return !doc.Engine().IfOffline();
    case CommandId::Control: {
        const CMotion* motion = doc.Engine().Motion();
        return motion && motion->GetSetting(MotionSetting::ControlCount) > 0;
    }
    default: return true;
    }
}

int SmallModelArgument(const CKEDoc& doc) {
    return doc.Settings().IsSmallModel() ? 1 : 0;
}

void TeachFromSelection(CKEDoc& doc, StepKind kind, KindBit takes) {
    CEngine& engine = doc.Engine();
    if (doc.GetSelectionCount() > 0) {
        std::vector<int> lines = doc.GetSelectedLines();
        std::sort(lines.begin(), lines.end());
        engine.ClearSelection();
        for (const int line : lines)
            engine.AddSelection(line);
        if (engine.IfSelectRightKind(takes) && engine.TeachSelection(kind)) {
            // The lines are used up: the list shows the new step alone as current.
            engine.ClearSelection();
            doc.ClearSelection();
            doc.SetModifiedFlag();
            doc.UpdateAllViews(Hint::Display);
            FollowCurrentStep(doc);
            return;
        }
    }
    doc.TeachStep(kind);
}

/// A step of the user extension, chosen by its name among those of the group.
void AddUserStep(CKEDoc& doc, UserGroup group, EngineText caption, StepKind kind,
                 StepAction action) {
    const CEngine& engine = doc.Engine();
    std::vector<std::string> names;
    for (int index = 0; index < engine.GetUserCount(group); ++index)
        names.push_back(engine.GetUserNameA(group, index));
    const std::optional<int> chosen = ChooseEntry(caption, names);
    if (!chosen)
        return;
    if (action == StepAction::Insert)
        doc.InsertStep(kind, *chosen);
    else
        doc.TeachStep(kind, *chosen);
}

/// Each is offered while the extension has at least one function of its group. The get commands
/// and the outputs are complete when inserted; a send command takes the steps whose values it
/// sends.
struct UserStepCommand {
    CommandId id;
    UserGroup group;
    EngineText caption;
    StepKind kind;
    StepAction action;
    StepRule rule;
};

constexpr UserStepCommand kUserStepCommands[] = {
    {CommandId::UserFeature, UserGroup::Features, EngineText::UserFeature, StepKind::UserFeature, T,
     StepRule::Feature},
    {CommandId::UserMeasure, UserGroup::Measurements, EngineText::UserMeasurement,
     StepKind::UserMeasurement, T, StepRule::Measurement},
    {CommandId::UserGetCommand, UserGroup::GetCommands, EngineText::GetUserCommand,
     StepKind::GetUserCommand, I, StepRule::Flow},
    {CommandId::UserSendCommand, UserGroup::SendCommands, EngineText::SendUserCommand,
     StepKind::SendUserCommand, T, StepRule::Flow},
    {CommandId::UserResult, UserGroup::Outputs, EngineText::UserOutput, StepKind::UserOutput, I,
     StepRule::Flow},
};

/// The form-fitting program's seventh command takes a measured point, so it is taught; the
/// others are inserted as they are.
constexpr int kFormFitMeasuredCommand = 7;

void AddFormFitStep(CKEDoc& doc, StepKind kind) {
    CEngine& engine = doc.Engine();
    std::vector<std::string> names;
    for (int index = 0; index < engine.AutomationCommandTotal(); ++index)
        names.push_back(engine.AutomationCommandSring(index));
    const std::optional<int> chosen = ChooseEntry(EngineText::FormFit, names);
    if (!chosen)
        return;
    if (*chosen == kFormFitMeasuredCommand)
        doc.TeachStep(kind, *chosen);
    else
        doc.InsertStep(kind, *chosen);
}

/// Raises the area command's teach argument for a void: any argument but 0 starts the area with
/// its outline, and the ball tool's marker, not this, sends the area to the ball.
constexpr int kVoidOutline = 10;

/// A void of the ball that the single-ball tool measured is outlined with the crosshair as an
/// area; the area goes to the ball instead of the program. The ball tool keeps its record
/// meanwhile, and the control strip brings it back once the outline is taught or given up.
void RemoveVoidArea(CKEDoc& doc, StepKind kind) {
    CEngine& engine = doc.Engine();
    const ToolType ball = engine.GetToolID();
    engine.GetControl().resumeMode = WorkMode::BallTool;
    engine.EditTool(ToolType::Crosshair);
    doc.TeachStep(kind, kVoidOutline + SmallModelArgument(doc));
    // Refused, or made at once by the measuring wizard: no teach for the strip to end.
    if (engine.GetMode() != WorkMode::Teach) {
        engine.EditTool(ball);
        engine.GetControl().resumeMode = WorkMode::Idle;
    }
}

bool MayRemoveVoidArea(const CKEDoc& doc) {
    const CEngine& engine = doc.Engine();
    if (ToolsHidden(doc) && !doc.Settings().IsSmallModel())
        return false;
    switch (engine.GetMode()) {
    case WorkMode::Idle:
    case WorkMode::BallTool:
        return !doc.IsImageModeActive() && engine.GetToolID() == ToolType::SingleBall;
    case WorkMode::Pick: return engine.CanDoWizardMeas(StepKind::MeasureArea);
    default: return false;
    }
}

bool MayEnterTool(const CKEDoc& doc) {
    const WorkMode mode = doc.Engine().GetMode();
    const bool modeAllows = mode == WorkMode::Idle || mode == WorkMode::Teach ||
                            mode == WorkMode::Insert || mode == WorkMode::Pick;
    return modeAllows && !doc.IsImageModeActive();
}

void TeachKind(CKEDoc& doc, StepKind kind) {
    doc.TeachStep(kind);
}

/// Calibration asks for the supervisor's password first. A point calibration is the X
/// calibration taught on points.
void TeachCalibration(CKEDoc& doc, StepKind kind, int argument) {
    if (doc.Settings().CheckPassword(PasswordLevel::Supervisor))
        doc.TeachStep(kind, argument);
}

/// The commands with a way of their own to teach or to enable. Each row's kind is the one its
/// command makes, and the only place that names it.
struct OwnStepCommand {
    CommandId id;
    StepKind kind;
    void (*run)(CKEDoc&, StepKind);
    bool (*enabled)(const CKEDoc&, StepKind);
    /// Checked, as one of several, while its kind waits for its picks.
    bool pending = false;
};

bool WhenIdle(const CKEDoc& /*doc*/, StepKind /*kind*/) {
    return IsEngineIdle();
}

bool WhenFlowAllowed(const CKEDoc& doc, StepKind /*kind*/) {
    return FlowAllowed(doc);
}

bool WhenMeasurementAllowed(const CKEDoc& doc, StepKind kind) {
    return MayAddStep(doc, StepRule::Measurement, kind);
}

void TeachWithSmallModelArgument(CKEDoc& doc, StepKind kind) {
    doc.TeachStep(kind, SmallModelArgument(doc));
}

constexpr OwnStepCommand kOwnStepCommands[] = {
    {CommandId::FormFit, StepKind::FormFit, AddFormFitStep,
     [](const CKEDoc& doc, StepKind kind) {
         return doc.Engine().AutomationIfActive() && MayAddStep(doc, StepRule::Flow, kind);
     }},
    // A defined feature is built on a frame, and judged as the user's own features are.
    {CommandId::DefineFeature, StepKind::DefineFeature, TeachKind,
     [](const CKEDoc& doc, StepKind /*kind*/) {
         return doc.Engine().GetFrameTotal() >= 1 &&
                MayAddStep(doc, StepRule::Feature, StepKind::UserFeature);
     }},
    // The pattern steps have no rule of their own: they wait only for an idle engine.
    {CommandId::CreatePattern, StepKind::PatternLoad, TeachKind, WhenIdle},
    {CommandId::MatchPattern, StepKind::PatternMatch, TeachKind, WhenIdle},
    {CommandId::SingleMatch, StepKind::FbPatternMatch, TeachKind, WhenIdle},
    {CommandId::CalibrateX, StepKind::CalibrateX,
     [](CKEDoc& doc, StepKind kind) { TeachCalibration(doc, kind, 0); }, WhenFlowAllowed},
    {CommandId::PointCalibration, StepKind::CalibrateX,
     [](CKEDoc& doc, StepKind kind) { TeachCalibration(doc, kind, 1); }, WhenFlowAllowed},
    {CommandId::CalibrateY, StepKind::CalibrateY,
     [](CKEDoc& doc, StepKind kind) { TeachCalibration(doc, kind, 0); }, WhenFlowAllowed},
    {CommandId::MeasureHeight, StepKind::MeasureHeight,
     [](CKEDoc& doc, StepKind kind) {
         if (doc.Settings().Machine().HasStage())
             doc.TeachStep(kind);
     },
     WhenMeasurementAllowed, true},
    {CommandId::MeasureLinewidth, StepKind::MeasureLinewidth, TeachWithSmallModelArgument,
     WhenMeasurementAllowed, true},
    {CommandId::MeasureArea, StepKind::MeasureArea, TeachWithSmallModelArgument,
     WhenMeasurementAllowed, true},
    {CommandId::RemoveVoidArea, StepKind::MeasureArea, RemoveVoidArea,
     [](const CKEDoc& doc, StepKind /*kind*/) { return MayRemoveVoidArea(doc); }, true},
    // The Tool step of the active image tool.
    {CommandId::EnterTool, StepKind::Tool,
     [](CKEDoc& doc, StepKind /*kind*/) { doc.TeachActiveFeature(); },
     [](const CKEDoc& doc, StepKind /*kind*/) { return MayEnterTool(doc); }},
};

}  // namespace

std::vector<StepKindCommand> StepKindCommands() {
    std::vector<StepKindCommand> commands;
    for (const StepCommand& command : kStepCommands)
        commands.push_back({command.id, command.kind});
    for (const SelectionMeasurement& command : kSelectionMeasurements)
        commands.push_back({command.id, command.kind});
    for (const UserStepCommand& command : kUserStepCommands)
        commands.push_back({command.id, command.kind});
    for (const OwnStepCommand& command : kOwnStepCommands)
        commands.push_back({command.id, command.kind});
    return commands;
}

std::span<const StepKind> KindsNotTaughtByMenus() {
    return kKindsNotTaughtByMenus;
}

void AddTeachCommands(CKEDoc& doc) {
    for (const StepCommand& command : kStepCommands) {
        CommandRow row{
            .id = command.id,
            .run =
                [&doc, command] {
                    if (command.action == StepAction::Insert)
                        doc.InsertStep(command.kind);
                    else
                        doc.TeachStep(command.kind);
                },
            .enabled =
                [&doc, command] {
                    return MeetsOwnCondition(doc, command.id) &&
                           MayAddStep(doc, command.rule, command.kind);
                },
        };
        AddMarkedByRule(doc, row, command.rule, command.kind);
    }
    for (const SelectionMeasurement& command : kSelectionMeasurements) {
        doc.AddCommand({
            .id = command.id,
            .run = [&doc, command] { TeachFromSelection(doc, command.kind, command.takes); },
            .enabled = [&doc,
                        command] { return MayAddStep(doc, StepRule::Measurement, command.kind); },
            .checked = [&doc, command] { return IsPendingKind(doc, command.kind); },
            .radio = true,
        });
    }

    for (const UserStepCommand& command : kUserStepCommands) {
        CommandRow row{
            .id = command.id,
            .run =
                [&doc, command] {
                    AddUserStep(doc, command.group, command.caption, command.kind, command.action);
                },
            .enabled =
                [&doc, command] {
                    return doc.Engine().GetUserCount(command.group) > 0 &&
                           MayAddStep(doc, command.rule, command.kind);
                },
        };
        AddMarkedByRule(doc, row, command.rule, command.kind);
    }

    for (const OwnStepCommand& command : kOwnStepCommands) {
        CommandRow row{
            .id = command.id,
            .run = [&doc, command] { command.run(doc, command.kind); },
            .enabled = [&doc, command] { return command.enabled(doc, command.kind); },
        };
        if (command.pending) {
            row.checked = [&doc, command] { return IsPendingKind(doc, command.kind); };
            row.radio = true;
        }
        doc.AddCommand(row);
    }
}

}  // namespace kep
