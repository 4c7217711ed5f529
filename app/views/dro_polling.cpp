// What the read-out's timer does besides reading the axes, and the commands of its menu.

#include <fmt/printf.h>

#include <QContextMenuEvent>
#include <cmath>
#include "devbase/util/constants.h"

#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "app/shell/right_button.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "app/views/dro_view.h"
#include "devbase/motion/motion.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/devices/probe_rack.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/log.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

/// Left of this the right button hands an axis to the outputs; right of it, opens the menu.
constexpr int kIconArea = 40;
constexpr int kSoundOnReading = 0x01;
constexpr int kProbeSettleMs = 100;
/// Of the tip radius, and a radius to use for a tip that has none.
constexpr double kHitToleranceRadii = 5.0;
constexpr double kSmallestTipRadius = 0.001;

enum RightClickOutput { kToDataFile = 0x01, kToSheet = 0x02, kToSerialPort = 0x04 };

char SeparatorOf(Delimiter delimiter) {
    switch (delimiter) {
    case Delimiter::Comma: return ',';
    case Delimiter::Tab: return '\t';
    case Delimiter::Space: break;
    }
    return ' ';
}

/// The active tool's two sizes, by how it finds its edges.
void TakeToolSizes(const CEngine& engine, PositionReading& reading) {
    const CTool* tool = engine.GetTool();
    if (!tool || tool->m_wType != ToolType{})
        return;
    const ToolSize size = engine.GetToolSize();
    const CONTROL_STRUCT& control = engine.GetControl();
    const double w = size.x * control.pixelX, h = size.y * control.pixelY;
    const double direction = 45.0 * engine.GetToolDirection();
    switch (engine.GetToolEdgeType()) {
    case 1: reading.size1 = 2 * w, reading.size2 = 2 * h; break;
    case 2:
    case 3: reading.size1 = w, reading.size2 = h; break;
    case 4:
        reading.size1 = direction, reading.size1IsAngle = true;
        reading.size2 = 2 * h;
        break;
    case 5:
        reading.size1 = direction, reading.size1IsAngle = true;
        reading.size2 = 45.0 * engine.GetToolAngle().start, reading.size2IsAngle = true;
        break;
    default: break;
    }
}

double ProbeHitTolerance(const CEngine& engine) {
    const CTip* tip = engine.GetActiveTip();
    const double radius = tip ? tip->m_dRadius : 0.0;
    return kHitToleranceRadii * std::max(radius, kSmallestTipRadius);
}

}  // namespace

// The menu

void CDroView::contextMenuEvent(QContextMenuEvent* event) {
    if (m_document.Settings().general.mode == OperationMode::Production)
        return;
    const QPoint at = event->pos();
    if (at.x() >= kIconArea) {
        Refresh(true);
        ShowContextMenu(ContextMenu::Dro, {event->globalPos().x(), event->globalPos().y()});
        return;
    }
    for (int k = 0; k < m_axisRows; ++k) {
        if (m_rows[k].iconRect.contains(at))
            return OutputRow(k);
    }
}

void CDroView::OutputRow(int row) {
    static constexpr const char* kAxisNames[] = {"X", "Y", "Z"};
    CEngine& engine = m_document.Engine();
    const std::string text = row < 3 ? fmt::format("{} {}", kAxisNames[row], RowText(row)) : "";
    const int outputs = m_document.Settings().display.droRClick;
    if (outputs & kToDataFile)
        engine.OutFileString(true, text);
    if (outputs & kToSheet) {
        engine.FindDDESelect();
        engine.DDEPokeCurCell(RowText(row), true);
    }
    if (outputs & kToSerialPort)
        engine.SendComString(text);
}

std::string CDroView::ReadOutLine() const {
    const CEngine& engine = m_document.Engine();
    const CFormat& format = engine.GetFormat(FormatTarget::File);
    std::string line;
    for (int axis = 0; axis < std::min(engine.GetAxes(), kMaxRows); ++axis) {
        std::string text = RowText(axis);
        if (format.m_wFixedLength)
            append_space(text, format.m_wColumnWidth);
        else
            text += SeparatorOf(format.m_wDelimiter);
        line += text;
    }
    return line;
}

void CDroView::SendReadOut() {
    CEngine& engine = m_document.Engine();
    engine.FindDDESelect();
    const int axes = m_document.Settings().motion.outputAxis;
    for (int axis = 0; axis < std::min(engine.GetAxes(), kMaxRows); ++axis) {
        if (axes & (1 << axis))
            engine.DDEPokeCurCell(RowText(axis), true);
    }
}

void CDroView::AddReading() {
    const CEngine& engine = m_document.Engine();
    PositionReading reading{.x = m_rows[0].value, .y = m_rows[1].value, .z = m_rows[2].value};
    TakeToolSizes(engine, reading);
    if (IsPolar()) {
        reading.flags = PositionReading::kPolar;
        const double x = reading.x, y = reading.y;
        reading.x = std::hypot(x, y);
        // A point on the Y axis lies at 90 or -90 degrees; only the origin has no angle.
        reading.y =
            std::abs(x) < 1e-20 && std::abs(y) < 1e-20 ? 0.0 : std::atan2(y, x) * kDegreesPerRadian;
    }
    if (ShowsRotation())
        reading.flags |= PositionReading::kRotationShown;
    m_document.AddDroListItem(reading.ToResult());
    if (m_document.Settings().program.sound & kSoundOnReading)
        Desktop::Current().Beep();
}

// Frames

void CDroView::SelectFrame(int number) {
    CEngine& engine = m_document.Engine();
    engine.SetActiveFrameNumber(engine.GetFrameTotal() == 0 ? -1 : number);
    m_activeFrame = engine.GetActiveFrameNumber();
    for (Row& row : m_rows)
        row.incremental = 0, row.changed = false, row.zero = 0.0, row.value = 0.0;
    m_redrawAll = false;
    m_document.GetGraphViewport(0).frame = m_activeFrame;
    m_document.SetGraphZoomMode(GraphZoom::All);
    m_document.SetZoomWindow(false);
    m_document.UpdateAllViews(Hint::Display);
}

void CDroView::FramesChanged() {
    const CSystemSettings& settings = m_document.Settings();
    if (settings.IsEditionCode1())
        return;
    App().MainFrame().RefreshFrame(Pane::ReadOut);
    m_document.ClearGraphViews();
    m_document.GetGraphViewport(0).frame = m_document.Engine().GetActiveFrameNumber();
    if (settings.system.graphAutoFit) {
        m_document.SetGraphZoomMode(GraphZoom::All);
        m_document.SetZoomWindow(false);
    }
    m_document.UpdateAllViews(Hint::Display);
}

// The timer

void CDroView::Poll() {
    WatchEmergency();
    WatchOwnProbe();
    WatchFootSwitch();
    m_document.SendViewMessage(&PartGraphicsRole::FollowStage);
    const CSystemSettings& settings = m_document.Settings();
    if (m_document.Engine().GetMode() == WorkMode::Idle && settings.system.showGrayScale > 0 &&
        Since(m_panelRepainted) > 1000ms) {
        m_document.InvalidateView(Pane::Control);
        m_panelRepainted = Now();
    }
    FollowReadOutMode();
    const Milliseconds sinceBackup = Since(m_backupTime);
    if (sinceBackup > 5000ms && sinceBackup < 8000ms)
        m_document.Engine().EnableReadCurrentPos(false);
    Refresh();
    BackUpProgram();
}

void CDroView::WatchEmergency() {
    CMotion* motion = m_document.Engine().Motion();
    if (!motion)
        return;
    App().MainFrame().DispatchIOCommand();
    if (motion->GetSetting(MotionSetting::EmergencyStop) > 0) {
        m_emergency = true;
    } else if (m_emergency) {
        m_emergency = false;
        m_document.InvalidateView(Pane::Control);
    }
    if (!m_document.Engine().IfInMoveThread())
        motion->SetStick(0);
}

/// Without a watch thread, the probe's trigger is looked at on every tick.
void CDroView::WatchProbe(bool on) {
    CMotion* motion = m_document.Engine().Motion();
    m_probeWatch = on;
    if (!motion)
        return;
    motion->SetSetting(MotionSetting::Trigger, on ? 1 : 0);
    if (!on)
        return;
    motion->SetStick(0);
    m_document.Engine().ClearProbePathList();
    m_probeReady = motion->GetSetting(MotionSetting::Trigger) != 1;
}

// A hit is taken once: the trigger must have read released since the last one, and the probe
// rests for a while after it. The stage has moved on since it latched; a latch further from where
// the stage is now than a few tip radii is not a touch of this approach, and is dropped.
void CDroView::WatchOwnProbe() {
    CEngine& engine = m_document.Engine();
    CMotion* motion = engine.Motion();
    if (!motion)
        return;
    const auto triggered = [motion] { return motion->GetSetting(MotionSetting::Trigger) == 1; };
    const bool noButtons = motion->GetSetting(MotionSetting::ManualStage) == 0;
    if (!m_probeWatch || !noButtons || Since(m_lastHit) <= Milliseconds{kProbeSettleMs}) {
        m_probeReady = !triggered();
        return;
    }
    motion->SetSetting(MotionSetting::Trigger, 1);
    motion->SetStick(0);
    if (!m_probeReady) {
        m_probeReady = !triggered();
        return;
    }
    std::array<double, kMaxAxes> at{};
    engine.GetFlyPos(at);
    if (!triggered()) {
        engine.AddProbePathList(at);
        return;
    }
    motion->SetSetting(MotionSetting::AcknowledgeTrigger, 1);
    constexpr MotionParameter kLatched[] = {MotionParameter::TriggerX, MotionParameter::TriggerY,
                                            MotionParameter::TriggerZ};
    bool near = true;
    const double tolerance = ProbeHitTolerance(engine);
    std::array<double, kMaxAxes> latched{};
    for (int axis = 0; axis < std::ssize(kLatched); ++axis) {
        latched[axis] = motion->GetParameter(kLatched[axis]);
        engine.SetTriggerPos(axis, latched[axis]);
        near = near && std::abs(latched[axis] - at[axis]) <= tolerance;
    }
    m_probeReady = false;
    // The approach runs from the first place seen after the last hit to where the probe latched,
    // however few places were seen between. A touch whose approach cannot be told gives no point,
    // rather than the ball's centre taken for the surface.
    if (near) {
        engine.AddProbePathList(latched);
        if (engine.CalculateProbePos())
            App().MainFrame().OnProbeHit();
    }
    m_lastHit = Now();
    engine.ClearProbePathList();
}

void CDroView::WatchFootSwitch() {
    CMotion* motion = m_document.Engine().Motion();
    if (!motion || motion->GetFootswitchType() != 1)
        return;
    const auto action = static_cast<RightButton>(m_document.Settings().motion.joystickRButton);
    if (action == RightButton::RunControl && m_document.Engine().GetMode() != WorkMode::Run)
        return;
    if (!m_footSwitchArmed) {
        m_footSwitchArmed = motion->IfFootSwitchRelease();
        return;
    }
    if (!motion->IfFootSwitchPresse())
        return;
    m_footSwitchArmed = false;
    OnFootSwitch();
}

void CDroView::OnFootSwitch() {
    CEngine& engine = m_document.Engine();
    CMotion& motion = *engine.Motion();
    const CSystemSettings& settings = m_document.Settings();
    const int stored = settings.motion.joystickRButton;
    const auto action = static_cast<RightButton>(stored);
    // A press focuses where the stage is now, not where a taught step expects the surface.
    const auto focus = [&engine] {
        if (CImageToolFeature* tool = engine.GetToolFeature(ToolType::Focus)) {
            tool->EnableExpected(false);
            tool->Process();
            tool->EnableExpected(true);
        }
    };
    if (motion.GetSetting(MotionSetting::FocusButton) > 0) {
        focus();
        motion.StickOff();
    } else if (action == RightButton::Focus) {
        if (motion.GetSetting(MotionSetting::MotorisedFocus) > 0)
            focus();
    } else if (engine.GetMode() == WorkMode::Run) {
        if (stored > static_cast<int>(RightButton::CreateStep))
            m_document.SendViewMessage(&ControlStripRole::ToggleRun);
    } else if (action == RightButton::CreateStep || action == RightButton::CreateAndRun) {
        if (settings.Machine().HasManualStage() && engine.GetMode() == WorkMode::Idle)
            ZeroAllRows();
        else
            App().SendCommand(CommandId::KeyEnter);
    } else if (action == RightButton::StartAndRun && engine.GetTotal() > 0) {
        App().SendCommand(CommandId::Run);
    }
}

/// The rows take the colour of the read-out's mode.
void CDroView::FollowReadOutMode() {
    const int wanted = m_document.Settings().display.droType == 1;
    if (m_rows[0].incremental != wanted)
        m_redrawAll = true;
}

void CDroView::BackUpProgram() {
    const ProgramSettings& program = m_document.Settings().program;
    if (!program.autoBackup || Since(m_backupTime) <= Milliseconds{program.backupTime * 60000L})
        return;
    m_backupTime = Now();
    const char* name = m_document.Settings().Machine().BackupFileName();
    // The operator never asked for the backup, so a failed one only goes to the log.
    const std::filesystem::path backup = m_document.GetProgramFolder() / name;
    if (!m_document.Engine().SaveCopy(backup))
        Log(fmt::format("The program could not be backed up to {}", backup.string()));
}

}  // namespace kep
