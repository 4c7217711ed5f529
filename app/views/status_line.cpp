// The line of the control strip that tells the operator what the engine is doing, and at its right
// edge where a text program sends the results, and the grey level under the tool or the
// magnification on the screen.

#include <fmt/printf.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"
#include "app/views/control_panel.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "engine/toolkinds/crosshair/crosshair_style.h"
#include "platform/drawing/color.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

constexpr int kTextLeft = 10;
constexpr int kTextTop = 2;
/// Beside the three focus buttons.
constexpr int kFocusButtonsWidth = 220;
constexpr int kRightMargin = 20;

// The motion pointer may be null and is tested before its setting is read. Both the status text
// and its red colour depend on this answer.
bool InEmergency(const CEngine& engine, const MachineModel& machine) {
    const CMotion* motion = engine.Motion();
    return machine.HasEmergencyStop() && motion &&
           motion->GetSetting(MotionSetting::EmergencyStop) > 0;
}

/// Editions whose image is not magnified on the screen as a microscope's.
bool ShowsMagnification(const MachineModel& machine) {
    return machine.TypeCode() != Edition::Inspection && !machine.MeasuresWithoutImage();
}

std::string ManualMoveText(CEngine& engine) {
    const CONTROL_STRUCT& control = engine.GetControl();
    const int digits = control.displayDigits;
    CDPoint target = engine.GetTargetPoint();
    // The frame is applied while the target is still in inches, and the unit factor only
    // afterwards. With a factor of 25.4 and three digits, a target of 2 inches reads 50.800. A
    // two-axis stage gets no z.
    const int frame = engine.GetActiveFrameNumber();
    if (frame > 0 && engine.GetFrameTotal() > 0)
        engine.GetFrame(engine.GetFrameLine(frame), target);
    // The target is kept in inches; the operator reads display units.
    target = target * control.unitFactor;
    const std::string where = GetTextEntry(EngineText::MoveStageTo);
    return engine.GetAxes() == 2
               ? fmt::sprintf("%s (%.*f, %.*f)", where, digits, target.x, digits, target.y)
               : fmt::sprintf("%s (%.*f, %.*f, %.*f)", where, digits, target.x, digits, target.y,
                              digits, target.z);
}

/// While idle with the user's image tool in the crosshair, what it measured last, in the display
/// unit; empty otherwise.
std::string UserToolResultText(const CEngine& engine) {
    constexpr int kTool = 0;
    constexpr int kFirstResult = 0;
    // The library is asked only once the engine's mode, tool and edge type fit, and the result is
    // read only when there is at least one.
    if (engine.GetMode() != WorkMode::Idle || engine.GetToolID() != ToolType::Crosshair ||
        engine.GetToolEdgeType() < static_cast<int>(CrosshairStyle::User) ||
        !UserToolResultShow(kTool, kFirstResult) || UserToolResultCount(kTool) < 1)
        return {};
    const CONTROL_STRUCT& control = engine.GetControl();
    // The library measures in pixels.
    return fmt::sprintf("%s = %.*f", UserToolResultName(kTool, kFirstResult), control.displayDigits,
                        UserToolResult(kTool, kFirstResult) * control.unitFactor * control.pixelX);
}

/// The program's length, the line counted from 1 and what the step is.
std::string LineText(CEngine& engine, int line) {
    if (line < 0 || line >= engine.GetTotal())
        return {};
    return fmt::sprintf("%d : %d   %s", engine.GetTotal(), line + 1, engine.GetItemString(line));
}

}  // namespace

void CFeatureView::ShowNotice(std::string text) {
    m_notice = std::move(text);
    // The notice is tied to the state of the program at this moment, and a new notice takes a new
    // moment. An empty text withdraws the notice and stops the watch; a watch already going is
    // left to go on.
    m_noticeMoment = Now();
    if (m_notice.empty()) {
        m_noticeWatch.stop();
    } else if (!m_noticeWatch.isActive()) {
        constexpr int kWatchMilliseconds = 100;
        m_noticeWatch.start(kWatchMilliseconds);
    }
    update();
}

void CFeatureView::EndNoticeOnceItsMomentIsPast() {
    // The moment is past as soon as a command has been carried out, the number of steps has
    // changed or another line has become active.
    if (m_noticeMoment == Now())
        return;
    m_notice.clear();
    m_noticeWatch.stop();
    update();
}

CFeatureView::Moment CFeatureView::Now() const {
    const CEngine& engine = m_document.Engine();
    return {.commands = Application::Instance().Commands().CommandsCarriedOut(),
            .steps = engine.GetTotal(),
            .line = engine.GetActiveLine()};
}

// The first case that applies wins, so the order of the tests is the order of importance:
// emergency, notice, tool wizard, the silence of a run, the user tool's result, then what the mode
// has to say.
std::string CFeatureView::StatusText() const {
    CEngine& engine = m_document.Engine();
    const CSystemSettings& settings = m_document.Settings();
    if (InEmergency(engine, settings.Machine()))
        return "Emergency button";
    // The moment is compared here too, so a repaint before the watch has cleared an outdated
    // notice does not show it. Outside idle mode the notice is passed over but not cleared.
    if (!m_notice.empty() && m_noticeMoment == Now() && engine.GetMode() == WorkMode::Idle &&
        !engine.GetRunFlag())
        return m_notice;
    if (engine.GetMode() == WorkMode::ToolWizard)
        return fmt::sprintf("%s = %d", Tr(CommandId::FindTool), engine.GetToolWizardTotal());
    const bool awaitsMove = engine.GetMoveType() == MoveType::Manual && engine.IfWaitManualMove();
    // A run that waits for the operator to move the stage says where to.
    if (engine.GetRunFlag() && !awaitsMove)
        return {};
    if (std::string result = UserToolResultText(engine); !result.empty())
        return result;
    // Teaching and modifying return from here, ahead of the request to move the stage; other modes
    // go on to the tests below.
    switch (engine.GetMode()) {
    case WorkMode::Teach: {
        std::string picks = engine.GetFeatureString(FeatureString::Picks);
        return picks.empty() ? engine.GetFeatureString(FeatureString::Title) : picks;
    }
    case WorkMode::Modify:
        // Has to come before the size and the string are read, as these belong to the layout asked
        // for last.
        engine.GetSetup(0);
        return engine.GetSetupArraySize() > 0 ? engine.GetSetupString(0) : std::string{};
    default: break;
    }
    if (awaitsMove)
        return ManualMoveText(engine);
    if (engine.GetMode() == WorkMode::Pick)
        return engine.GetFeatureString(FeatureString::Title);
    if (engine.GetMode() == WorkMode::Run) {
        // Run mode gets here only with the run flag down, since a run under way has returned
        // above, either empty or with the move text. The repeat count appears from two repeats on,
        // and the loop text follows after five blanks, or alone when there is no repeat count.
        std::string counters;
        const int repeats = engine.GetRepeatTotal();
        if (repeats > 1)
            counters = fmt::sprintf("%s: %d, %d", Tr(Id::RunIndex), repeats, m_stepper.RunIndex());
        if (engine.IfInLoop())
            counters += fmt::sprintf("%s%s: %s", counters.empty() ? "" : "     ",
                                     Tr(Id::LoopNumber), engine.GetLoopString());
        // Both are drawn at one place; what the step says stands over the counters.
        const std::string title = engine.GetFeatureString(FeatureString::Title);
        return title.empty() ? counters : title;
    }
    if (engine.GetMode() == WorkMode::Idle && engine.GetTotal() > 0)
        return LineText(engine, engine.GetActiveLine());
    return {};
}

// Where a text program sends results stands there through runs and teaching alike.
std::string CFeatureView::RightEdgeText() const {
    const std::string elsewhere = m_document.MainFrame().ResultsElsewhere();
    const std::string reading = ReadingText();
    // The gap is put in only when both texts are there; otherwise the sum is simply the one that
    // is not empty.
    return elsewhere.empty() || reading.empty() ? elsewhere + reading : elsewhere + "   " + reading;
}

std::string CFeatureView::ReadingText() const {
    const CSystemSettings& settings = m_document.Settings();
    // The grey level takes the place of the magnification when it is switched on, and the
    // setting's value also names the sample to take.
    if (settings.system.showGrayScale > 0) {
        const auto sample = static_cast<BrightnessSample>(settings.system.showGrayScale);
        return fmt::sprintf("I: %d", m_document.MainFrame().GetImageBrightness(sample));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    const double pixelX = m_document.Engine().GetControl().pixelX;
    // Without a screen the width is 0 and is caught here, as is a pixel size of 0, so the division
    // below has a positive divisor.
    if (settings.optics.monitorSize <= 0 || !ShowsMagnification(settings.Machine()) ||
        screenWidth <= 0 || pixelX <= 0)
        return {};
    // The monitor's size over the width of the object that fills the screen: 20 / (2000 * 0.0005)
    // gives 20.0X at zoom 1 and 40.0X at zoom 2.
    return fmt::sprintf("M: %.1fX",
                        settings.imageZoom * settings.optics.monitorSize / (screenWidth * pixelX));
}

void CFeatureView::paintEvent(QPaintEvent*) {
    const CSystemSettings& settings = m_document.Settings();
    QPainter painter{this};
    painter.fillRect(rect().adjusted(-2, -2, 2, 2),
                     ToQt(Color::FromStored(settings.display.featureBkColor)));
    const QColor text = ToQt(Color::FromStored(settings.display.featureTextColor));
    const bool emergency = InEmergency(m_document.Engine(), settings.Machine());
    const int left = (HasFocusButtons() ? kFocusButtonsWidth : 0) + kTextLeft;
    // The text ends two pixels before the first button shown, or at the widget's edge when there
    // are none.
    const int right = m_shown.empty() ? width() : ButtonOf(m_shown.front()).x() - 2;
    const QFontMetrics metrics = painter.fontMetrics();

    const QString edge = ToQt(RightEdgeText());
    int edgeLeft = right;
    if (!edge.isEmpty()) {
        // The width is estimated from the average character: ten characters of 7 pixels and the
        // margin of 20 start 90 pixels left of the limit. This is worked out first because the
        // main text may only reach as far as edgeLeft.
        edgeLeft = right - edge.size() * metrics.averageCharWidth() - kRightMargin;
        painter.setPen(text);
        painter.drawText(QPoint{edgeLeft, kTextTop + metrics.ascent()}, edge);
    }
    // Set after the right-hand text is drawn, so only the status text turns red.
    painter.setPen(emergency ? QColor{255, 0, 0} : text);
    // In a narrow strip the right-hand text may begin left of the main text; the width is then 0,
    // not negative.
    const QRect main{left, kTextTop, std::max(0, edgeLeft - left), height() - kTextTop};
    painter.drawText(main, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQt(StatusText()));
}

}  // namespace kep
