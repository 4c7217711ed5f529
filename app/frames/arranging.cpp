// The main window's side of a layout: saying what the situation is, and carrying the answer out.
#include <QLayout>
#include <QPointer>

#include "app/document/document.h"
#include "app/frames/cameras.h"
#include "app/frames/layouts/layout.h"
#include "app/frames/machine/lights.h"
#include "app/frames/main_frame.h"
#include "app/frames/menus/command_bar.h"
#include "app/frames/panes/child_frame.h"
#include "app/frames/panes/page_tabs.h"
#include "app/shell/system_settings.h"
#include "app/ui/views/view.h"
#include "devbase/motion/motion.h"
#include "engine/core/machine/machine_model.h"
#include "engine/engine.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

// An adjustment is a number, and a value other than zero counts as set. DescribeMachine takes
// these facts twice, from Camera() and from LiveCamera().
CameraFacts FactsOf(const CVision& camera) {
    return {
        .type = camera.GetType(),
        .kind = camera.GetClearType(),
        .image = camera.GetImageSize(),
        .scrollsFullSize = camera.GetAdjustment(CameraAdjustment::ScrollsFullSize) != 0,
        .scaledByView = camera.GetAdjustment(CameraAdjustment::ScaledByView) != 0,
    };
}

void DescribeSettings(const CSystemSettings& settings, Situation& s) {
    s.screenClass = settings.general.screenRes;
    s.wideScreen = settings.wideScreen;
    s.largeScreen = settings.largeScreen;
    s.dualMonitor = settings.system.dualMonitor != 0;
    s.doubleImage = settings.doubleImage;
    s.roomyStrips = settings.general.computerType != 0;
    s.largeReadOut = settings.display.droSize != 0;
    s.model = settings.model;
    s.typeCode = settings.typeCode;
    s.offersGraphics = settings.KeepsPrograms();
    s.liveSource = settings.IsLiveSource();
    s.overlayActive = settings.videoOverlayInUse;
    s.page = settings.system.page;
    s.barMode = static_cast<BarMode>(settings.general.mode);
    s.drawingBar = settings.system.drawingBar;
    s.resultStrip = settings.result.resultType > 0;
    s.hideReadOut = settings.tool.hide;
}

// Reads the engine, the motion and both cameras afresh at each call, so a change in one of them
// shows in the next arrangement without being passed on.
void DescribeMachine(const CEngine& engine, Situation& s) {
    const CMotion& motion = App().Motion();
    s.axes = engine.GetAxes();
    s.laserReadOut = engine.Laser() != nullptr;
    s.lightType = motion.GetLightType();
    s.quadLightPanel = HasLightFeature(motion, kQuadrantLight);
    s.jogPadOff = motion.GetSetting(MotionSetting::Options) & kOptionNoJogSpeeds;
    s.camera = FactsOf(App().Camera());
    s.source = FactsOf(App().LiveCamera());
    s.imageOffset = {engine.GetImageOffsetX(), engine.GetImageOffsetY()};
    s.offline = engine.IfOffline();
    s.specialMode = engine.GetMode() == WorkMode::BallTool;
}

// The engine is told last, when the live camera already holds both the new width and the new
// height.
void TellImageViewSize(Size size) {
    CVision& camera = App().LiveCamera();
    camera.SetAdjustment(CameraAdjustment::ViewWidth, size.width);
    camera.SetAdjustment(CameraAdjustment::ViewHeight, size.height);
    App().Engine().ChangeImageSize();
}

}  // namespace

void CMainFrame::ArrangeWindows() {
    // Showing a toolbar resizes the panes' room, which asks for another arrangement.
    if (!m_document || m_arranging)
        return;
    // Hiding a pane can move the keyboard focus, so the focused widget is noted before the panes
    // are touched. The QPointer turns null should that widget be deleted meanwhile.
    const QPointer<QWidget> typing = focusWidget();
    ArrangePanes();
    RouteCommandsToShownPane(typing);
}

// Describes the situation twice: first to learn which toolbars belong to it, then again once they
// are shown or hidden, because they change the room left for the panes. The guard flag stays set
// until the method returns, so requests that arrive meanwhile are dropped by ArrangeWindows.
void CMainFrame::ArrangePanes() {
    const ScopedValue arranging{m_arranging, true};
    CSystemSettings& settings = App().Settings();

    App().Engine().SetProbeMode(settings.system.page == Page::Probe);
    // Taken before TellOfArrangement, whose OnRender3D may have the still image drawn as a relief.
    if (settings.typeCode == Edition::ImageOnly && settings.system.page == Page::Render3D)
        m_document->CaptureStillImage();

    const Toolbars toolbars = ToolbarsFor(DescribeSituation());
    m_mainBar->setVisible(toolbars.main.value_or(IsMainToolBarShown()));
    // A toolbar for which the layout has no opinion keeps its state. isHidden() tells whether the
    // bar itself was hidden, and stays false while merely the main window is not yet on the
    // screen.
    m_lensBar->setVisible(toolbars.lens.value_or(!m_lensBar->isHidden()));
    // Without this the central widget would still have its old size when the situation is
    // described again.
    RecalcLayoutNow();

    const Arrangement arrangement = Arrange(DescribeSituation());
    // The page and the flag were requests, and Arrange may have answered otherwise. Its answer
    // replaces them, and together with the two areas it is what the next DescribeSituation starts
    // from.
    settings.system.page = arrangement.page;
    m_graphicsMaximized = arrangement.graphicsMaximized;
    m_imageArea = arrangement.imageArea;
    m_readOutArea = arrangement.readOutArea;
    PlacePanes(arrangement);
    TellOfArrangement(arrangement);
}

// Gathers everything Arrange is to know into a plain value and changes nothing, so a caller can
// alter the copy and ask what would come of it. Needs a document.
Situation CMainFrame::DescribeSituation() const {
    Situation s;
    DescribeSettings(App().Settings(), s);
    DescribeMachine(App().Engine(), s);
    s.client = {centralWidget()->width(), centralWidget()->height()};
    s.desktopWidth = GetScreenSize().width;
    s.imageAreaHeight = GetImageAreaHeight();
    s.imageMode = m_document->GetImageMode();
    s.imageMaximized = m_document->IsImageMaximized();
    s.graphicsMaximized = m_graphicsMaximized;
    s.imageArea = m_imageArea;
    s.readOutArea = m_readOutArea;
    return s;
}

// An answer without a rectangle leaves a frame where it is, and one without a shown flag leaves
// its visibility alone. Slots of m_frames may be null.
void CMainFrame::PlacePanes(const Arrangement& arrangement) {
    for (CChildFrame* frame : m_frames) {
        if (!frame)
            continue;
        const Placement& place = arrangement[frame->GetPane()];
        frame->Refresh();
        if (place.rect)
            frame->Place(*place.rect);
        // Checked after the frame has its new place: a pane that is to be shown but has an empty
        // rectangle is hidden.
        if (place.shown)
            frame->setVisible(*place.shown && !frame->Placement().IsEmpty());
    }
    if (IsViewFrameShown(Pane::Show))
        GetFrame(Pane::Show)->raise();
}

void CMainFrame::TellOfArrangement(const Arrangement& arrangement) {
    if (arrangement.imageViewSize) {
        TellImageViewSize(*arrangement.imageViewSize);
        const CVision& camera = App().Camera();
        // Full size is restored just for a digital camera on input 0; others keep their zoom even
        // if the layout asks for a reset.
        if (arrangement.resetZoom && IsDigital(camera) && camera.GetInput() == 0)
            OnZoom11();
    }
    if (arrangement.render3D) {
        // Stored first, since OnRender3D reads this setting and sends nothing when it is off.
        App().Settings().render3D = *arrangement.render3D;
        OnRender3D();
        m_document->ShowToolPanel();
    }
    m_document->SendViewMessage(&ImageViewRole::OnRefreshLayout);

    for (View* view : m_document->Views()) {
        if (auto* tabs = dynamic_cast<CPanelPage*>(view))
            tabs->FollowPage();
    }
    m_document->InvalidateView(Pane::Graphics);
    if (arrangement.refreshViews) {
        m_document->UpdateAllViews(Hint::Overlay);
        m_document->UpdateAllViews(Hint::Display);
    }
}

// Qt would otherwise put the new layout off until it handles a later event. activate() does
// nothing on a layout that counts as up to date, hence invalidate() before it.
void CMainFrame::RecalcLayoutNow() {
    layout()->invalidate();
    layout()->activate();
}

// The page is a wish that Arrange may replace. If no arrangement can be made now, it stays in the
// settings for the next one.
void CMainFrame::ShowPage(Page page) {
    App().Settings().system.page = page;
    ArrangeWindows();
}

void CMainFrame::ToggleGraphMaximize() {
    m_graphicsMaximized = !m_graphicsMaximized;
    ArrangeWindows();
}

// A trial run on a copy of the situation: the graphics may be maximized if the flag survives
// Arrange. No pane is moved.
bool CMainFrame::MayMaximizeGraphics() const {
    Situation maximized = DescribeSituation();
    maximized.graphicsMaximized = true;
    return Arrange(maximized).graphicsMaximized;
}

void CMainFrame::ShowImageLibrary(bool show) {
    // Set before the toolbar changes, because that can resize the window and FollowResize goes by
    // this flag.
    m_showingLibrary = show;
    // Noted before the bar is hidden below; afterwards it could no longer be told that it had been
    // shown.
    if (show && IsMainToolBarShown())
        m_mainBarWanted = true;
    ShowMainToolBar(!show);
    if (show)
        PlaceImageLibrary();
    else
        ArrangeWindows();
}

// Hides the other panes directly, without asking Arrange, and gives the second image the whole
// central widget. ArrangeWindows undoes this when the library is left.
void CMainFrame::PlaceImageLibrary() {
    for (CChildFrame* frame : m_frames) {
        if (frame)
            frame->setVisible(frame->GetPane() == Pane::SecondImage);
    }
    GetFrame(Pane::SecondImage)->setGeometry(centralWidget()->rect());
    m_document->InvalidateView(Pane::SecondImage);
    RouteCommandsToShownPane();
}

// While the library is shown an ordinary arrangement would bring the other panes back over it.
// Before the screen is initialized a resize is ignored.
void CMainFrame::FollowResize() {
    if (m_showingLibrary)
        PlaceImageLibrary();
    else if (m_screenInitialized)
        ArrangeWindows();
}

}  // namespace kep
