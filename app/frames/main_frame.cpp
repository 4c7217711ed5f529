/*
 * Builds the window's bars and panes and decides which pane receives the operator's commands and
 * keys. The constructor makes the bars and hooks into the application's events and focus changes;
 * CreateFrames then fills m_frames from the document, and InitScreen makes the first arrangement
 * and lets the watch thread run. Focus changes and page turns both end in RouteCommandsToFrame,
 * which records the pane together with its page, so that a later return to that page can find the
 * pane again. Keys pass through eventFilter to FilterKey, which separates typing from jogging.
 */
#include "app/frames/main_frame.h"

#include <fmt/format.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "app/document/document.h"
#include "app/document/view_table.h"
#include "app/frames/frame_commands.h"
#include "app/frames/menus/command_bar.h"
#include "app/frames/menus/main_menus.h"
#include "app/frames/menus/main_toolbars.h"
#include "app/frames/panes/child_frame.h"
#include "app/frames/panes/frame_table.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_desktop.h"
#include "app/ui/views/view.h"
#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/machine/machine_model.h"
#include "engine/engine.h"
#include "platform/files/installation.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

constexpr auto kHomingDelay = 3s;
constexpr int kFirstRestartedKind = 20;

CommandRouter& Commands() {
    return Application::Instance().Commands();
}

/// The title of the window and of its messages.
const char* EditionCaption(int typeCode) {
    switch (typeCode) {
    case Edition::Projector: return "KEP Projector";
    case Edition::Microscope: return "KEP Microscope";
    case Edition::ReadOutLink: return "KEP Read-out";
    case Edition::Gauge: return "KEP Gauge";
    case Edition::Video: return "KEP Video";
    case Edition::Vision: return "KEP Vision";
    case Edition::MultiSensor: return "KEP Multi-sensor";
    case Edition::Comparator: return "KEP Comparator";
    case Edition::WithoutCamera: return "KEP Coordinates";
    case Edition::Probing: return "KEP Probe";
    case Edition::ProbingVariant: return "KEP Probe Plus";
    case Edition::VideoVariant: return "KEP Video Plus";
    default: return "KEP";
    }
}

bool IsEditField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

bool IsEnter(const QEvent& event) {
    const int key = static_cast<const QKeyEvent&>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// True for the popup itself as well as for a widget inside it, since either may receive the key.
bool IsInOpenPopup(const QObject* receiver) {
    const QWidget* popup = QApplication::activePopupWidget();
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return popup && widget && (widget == popup || popup->isAncestorOf(widget));
}

}  // namespace

CMainFrame::CMainFrame() {
    const CSystemSettings& settings = App().Settings();
    setWindowTitle(EditionCaption(settings.typeCode));
    Application::Instance().GetDesktop().SetCaption(EditionCaption(settings.typeCode));
    setContextMenuPolicy(Qt::NoContextMenu);
    // Needed before CreateFrames, which makes the panes children of this widget; its resizing is
    // also what eventFilter follows.
    setCentralWidget(new QWidget);
    CreateToolBars();

    AddCommand({CommandId::Exit, [this] { close(); }});
    AddFrameCommands(*this);
    Commands().AddKeys(
        *this, {CommandId::KeyEnter, CommandId::KeySpace, CommandId::KeyF5, CommandId::KeyF6,
                CommandId::KeyF7, CommandId::KeyF8, CommandId::KeySendDro});
    // Installed on the application, the filter sees the events of every widget in this thread, so
    // eventFilter has to check the receiver itself.
    qApp->installEventFilter(this);
    // The connection has no context object that would end it with this window, so it is kept for
    // the destructor to cut.
    m_focusWatch = connect(qApp, &QApplication::focusChanged,
                           [this](QWidget*, QWidget* focus) { RouteCommandsTo(focus); });

    // Fires once per start; OfferHoming starts it again when the moment does not suit.
    m_homingTimer.setSingleShot(true);
    m_homingTimer.callOnTimeout([this] { OfferHoming(); });
    if (App().Motion().NeedHoming() || settings.motion.useIndex > 0)
        m_homingTimer.start(kHomingDelay);

    // Most machines have no map.
    LoadStageMap();
}

// The child widgets are deleted only in the QWidget base, after the members are gone. A focus
// change or an event during that time must not reach RouteCommandsTo or eventFilter, which would
// then read destroyed members.
CMainFrame::~CMainFrame() {
    StopWatchThread();
    disconnect(m_focusWatch);
    qApp->removeEventFilter(this);
}

void CMainFrame::CreateToolBars() {
    m_mainBar = new CommandBar{MainToolBarEntries(*this), this};
    m_lensBar = new CommandBar{LensToolBarEntries(*this), this};
    m_mainBar->setObjectName("MainBar");
    m_lensBar->setObjectName("LensBar");
    addToolBar(m_mainBar);
    addToolBar(m_lensBar);
    m_lensBar->hide();
    FillLensList();

    // Other editions keep the defaults of the members: main bar wanted, the draw and feature bars
    // not.
    if (App().Settings().IsEditionCode1()) {
        const Profile& profile = Installation::Current().Settings();
        m_mainBarWanted = profile.GetInt("Windows", "MainBar", 1) != 0;
        m_drawBarWanted = profile.GetInt("Windows", "DrawBar", 1) != 0;
        m_featureBarWanted = profile.GetInt("Windows", "FeatureBar", 0) != 0;
    }
    m_mainBar->setVisible(m_mainBarWanted);
}

// A pane that the templates do not list keeps its null entry in m_frames, which is why the users
// of GetFrame test for null.
void CMainFrame::CreateFrames(CKEDoc& document) {
    m_document = &document;
    for (const PaneTemplate& pane : PaneTemplates(document.Settings())) {
        // The raw pointer is taken over by setParent on the next line; from then on the central
        // widget owns the frame and deletes it.
        CChildFrame* frame = MakeFrame(pane.frame, document, pane.pane).release();
        frame->setParent(centralWidget());
        frame->HostView();
        Commands().AddStandby(*frame);
        m_frames[static_cast<int>(pane.pane)] = frame;
    }
    OnRetranslate();
}

// Needs the document that CreateFrames stores. The flag is set after the first arrangement, so
// that moveEvent stays quiet until the views have a layout to refresh.
void CMainFrame::InitScreen() {
    RestoreToolViewPlacement();
    ArrangeWindows();
    m_document->ShowToolPanel();
    m_document->UpdateAllViews(Hint::Overlay);
    m_screenInitialized = true;
    PauseWatchThread(false);
}

View& CMainFrame::SetPaneView(Pane pane, std::unique_ptr<View> view) {
    View& placed = m_document->SetView(pane, std::move(view));
    if (CChildFrame* frame = GetFrame(pane))
        frame->HostView();
    return placed;
}

void CMainFrame::ShowViewFrame(Pane pane, bool show) {
    if (CChildFrame* frame = GetFrame(pane))
        frame->setVisible(show);
    RouteCommandsToShownPane();
}

bool CMainFrame::IsViewFrameShown(Pane pane) const {
    // isHidden asks for the pane's own state; isVisible would also be false while the main window
    // itself is not on the screen.
    return GetFrame(pane) && !GetFrame(pane)->isHidden();
}

std::string CMainFrame::ResultsElsewhere() const {
    const CEngine& engine = App().Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    if (control.textProgramResultFolder.empty() && control.textProgramResultName.empty())
        return {};
    // When only the folder is redirected, the usual file name is kept: with no name of its own and
    // resultFileName "part.txt", the text ends in "part.txt" under GetResultFolder.
    const std::string& name = control.textProgramResultName.empty() ? control.resultFileName
                                                                    : control.textProgramResultName;
    return fmt::format("Results to {}", (engine.GetResultFolder() / name).string());
}

void CMainFrame::ShowWhereResultsGo() {
    std::string title = EditionCaption(App().Settings().typeCode);
    if (const std::string elsewhere = ResultsElsewhere(); !elsewhere.empty())
        title += " - " + elsewhere;
    setWindowTitle(QString::fromStdString(title));
}

void CMainFrame::RefreshFrame(Pane pane) {
    if (CChildFrame* frame = GetFrame(pane))
        frame->Refresh();
}

Size CMainFrame::GetScreenSize() const {
    const QSize size = screen()->size();
    return {size.width(), size.height()};
}

void CMainFrame::UpdateMenuBar() {
    if (m_document)
        ShowMenuBar(*menuBar(), *m_document);
}

void CMainFrame::OnRetranslate() {
    if (m_document)
        m_document->ApplyLanguageTexts();
}

void CMainFrame::ShowMainToolBar(bool show) {
    m_mainBar->setVisible(show && m_mainBarWanted);
    RecalcLayoutNow();
}

bool CMainFrame::IsMainToolBarShown() const {
    return !m_mainBar->isHidden();
}

// Turns over what is on the screen and leaves m_mainBarWanted alone, so the next ShowMainToolBar
// goes by the stored wish again.
void CMainFrame::OnToggleMainBar() {
    m_mainBar->setVisible(!IsMainToolBarShown());
    ArrangeWindows();
}

void CMainFrame::RestartLive(bool asked) {
    CVision& camera = App().Camera();
    if (asked && camera.GetClearType() >= kFirstRestartedKind && App().Settings().IsLiveSource())
        camera.Live(true);
}

void CMainFrame::OfferHoming() {
    // While the application is waiting, the offer is put off by another three seconds, as often as
    // it takes.
    if (Application::Instance().IsWaiting())
        return m_homingTimer.start(kHomingDelay);
    const bool asks = App().Motion().GetSetting(MotionSetting::Options) & kOptionAskBeforeHoming;
    // Without the option the stage homes unasked; with it, any answer but Yes leaves the stage
    // where it is, and the timer is not started again.
    if (!asks || ShowMessage(Tr(Id::Homing), Buttons::YesNo) == Answer::Yes)
        HomeStage();
}

/// The pane that had the focus last stays the active one while a menu or a dialog has it. The
/// focus that leaves a pane as an arrangement hides it is not the operator's choice.
void CMainFrame::RouteCommandsTo(QWidget* focus) {
    if (m_arranging || !focus)
        return;
    for (CChildFrame* frame : m_frames) {
        if (frame && !frame->isHidden() && frame->isAncestorOf(focus))
            RouteCommandsToFrame(frame);
    }
}

// A command acts on a view that the page shows, never on one that it hides: on the pane last
// worked in on this page, else on the page's own view (the report page's and the result page's,
// whose prints are the report's and the list's), else on the pane that the keyboard focus went to;
// with none, the document takes it. The keyboard goes to that pane too, unless the operator types
// in a field that the page still shows: a peer may turn the page under his hands.
void CMainFrame::RouteCommandsToShownPane(const QWidget* typing) {
    const Page page = App().Settings().system.page;
    const auto shown = [](const CChildFrame* frame) {
        return frame && !frame->isHidden() && frame->GetView();
    };
    // Nothing to do while the page is the same and its pane still shows; otherwise each call would
    // pull the focus about.
    if (page == m_commandPage && shown(m_commandFrame))
        return;
    // Must come before RouteCommandsToFrame, which overwrites m_commandPage. Leaving the result
    // page while the graphics pane has the commands, for example, stores that pane under the
    // result page, and PaneToWorkIn finds it on the return.
    if (page != m_commandPage && m_commandFrame)
        m_workedIn[m_commandPage] = m_commandFrame->GetPane();
    CChildFrame* chosen = PaneToWorkIn(page);
    if (!shown(chosen)) {
        const QWidget* focus = focusWidget();
        const auto holdsFocus = [focus](const CChildFrame* frame) {
            return frame && focus && frame->isAncestorOf(focus);
        };
        const auto found = std::ranges::find_if(m_frames, holdsFocus);
        chosen = found == m_frames.end() ? nullptr : *found;
    }
    // The field counts only if it still has the focus and is still visible; a field that went away
    // with the old page does not hold the keyboard back.
    const bool keepsTyping =
        typing && typing == focusWidget() && IsEditField(typing) && typing->isVisible();
    if (shown(chosen) && !chosen->isAncestorOf(focusWidget()) && !keepsTyping)
        chosen->GetView()->Widget().setFocus(Qt::OtherFocusReason);
    // Called even though setFocus may already have routed through RouteCommandsTo: the focus may
    // not have moved, or no pane may be fit to take the commands.
    RouteCommandsToFrame(shown(chosen) ? chosen : nullptr);
}

// A remembered pane that is hidden now gives way to the page's own. That one is returned without a
// check and may be null or hidden, so the caller tests it.
CChildFrame* CMainFrame::PaneToWorkIn(Page page) const {
    if (const auto worked = m_workedIn.find(page); worked != m_workedIn.end()) {
        if (CChildFrame* frame = GetFrame(worked->second); frame && !frame->isHidden())
            return frame;
    }
    if (page == Page::Report)
        return GetFrame(Pane::Report);
    return page == Page::Result ? GetFrame(Pane::Results) : nullptr;
}

/// Null leaves the commands to the document. The menu and the buttons follow at once.
void CMainFrame::RouteCommandsToFrame(CChildFrame* frame) {
    m_commandFrame = frame;
    m_commandPage = App().Settings().system.page;
    // View and frame are set as a pair, so that the two levels never point to different panes; a
    // null frame clears both.
    Commands().SetTarget(RouteLevel::View, frame ? frame->GetView() : nullptr);
    Commands().SetTarget(RouteLevel::Frame, frame);
    Commands().Refresh();
}

bool CMainFrame::eventFilter(QObject* receiver, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Enter in an open list chooses its entry. The list closes on it before Qt looks for a
        // shortcut, and Enter would then also teach a step.
        if (IsEnter(*event) && IsInOpenPopup(receiver)) {
            // Accepting the override makes Qt deliver Enter as an ordinary key press instead of
            // matching it to a shortcut.
            event->accept();
            return false;
        }
        return receiver == (focusWidget() ? focusWidget() : this) && FilterKey(*event);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A key that nobody takes climbs from parent to parent; it counts once.
        return receiver == (focusWidget() ? focusWidget() : this) && FilterKey(*event);
    // Once another window is active, the release of a held jog key no longer arrives here, and the
    // stage would keep moving.
    case QEvent::WindowDeactivate:
        if (receiver == this)
            StopKeyJogs();
        break;
    case QEvent::Resize:
        if (receiver == centralWidget())
            FollowResize();
        break;
    default: break;
    }
    return false;
}

/// An edit field keeps Enter, and the keys with which text is selected.
bool CMainFrame::FilterKey(QEvent& event) {
    const auto& key = static_cast<const QKeyEvent&>(event);
    const bool editing = IsEditField(focusWidget());
    if (event.type() == QEvent::ShortcutOverride) {
        // Selection keys need nothing here; they are kept by the test on `editing` below, which
        // holds back the jog.
        const bool kept = editing && IsEnter(event);
        if (kept)
            event.accept();
        return kept;
    }
    // A release passes even in an edit field, so that a jog begun before the field took the focus
    // still ends when the key is let go. The result stays false, and the widget gets the key as
    // well.
    if (OffersJogKeys() && (!editing || event.type() == QEvent::KeyRelease))
        HandleJogKey(key);
    return false;
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // The window can be moved before CreateFrames has set m_document; the flag covers that too.
    if (m_screenInitialized)
        m_document->SendViewMessage(&ImageViewRole::OnRefreshLayout);
}

}  // namespace kep
