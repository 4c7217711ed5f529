// Pages, bars, the zoom of the image, and what the pointer looks like on it.
#include "app/document/document.h"
#include "app/frames/cameras.h"
#include "app/frames/frame_commands.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "engine/core/machine/machine_model.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

// Looked up at each call, so that the lambdas below see the current settings whenever a command
// runs or is tested.
CSystemSettings& Settings() {
    return App().Settings();
}

// A row holds the command, its action, the test that allows it and the test that marks it as on.
// The page is captured by value because the row outlives this call.
CommandRow PageCommand(CMainFrame& frame, CommandId id, Page page) {
    return {id,
            [&frame, page] { frame.ShowPage(page); },
            {},
            [page] { return Settings().system.page == page; }};
}

/// The screen class is where this edition keeps its choice between the two.
CommandRow ScreenCommand(CMainFrame& frame, CommandId id, bool full) {
    const ScreenClass mark = full ? ScreenClass::Standard1024 : ScreenClass::Unclassed;
    const auto show = [&frame, full, mark] {
        App().Document().SetImageMaximized(full);
        Settings().general.screenRes = mark;
        frame.HideMainToolBar(full);
        // The layout comes last, after the image state, the screen class and the toolbar are set,
        // so that one pass covers all three.
        frame.ArrangeWindows();
    };
    // If screenRes holds some other class, such as Wide1920, neither of the two screen commands is
    // marked.
    return {id, show, {}, [mark] { return Settings().general.screenRes == mark; }};
}

// Serves both ToggleDrawingBar and AnnotationToolbar, which share one flag and so are marked
// together.
void SwitchDrawingBar(CMainFrame& frame) {
    bool& shown = Settings().system.drawingBar;
    shown = !shown;
    // Switching the bar on over a streaming live camera first captures a still image. Switching it
    // off, or working on a stored image, captures nothing.
    if (shown && Settings().IsLiveSource() && StreamsPicture(App().LiveCamera()))
        App().Document().CaptureStillImage();
    frame.ArrangeWindows();
}

bool CanToggleDrawingBar() {
    const CSystemSettings& settings = Settings();
    if (!settings.Machine().TogglesDrawingBarOnEveryPage())
        return settings.IsSmallModel() || settings.system.page == Page::Image;
    // Machines that toggle on every page refuse just one case: a live source whose camera streams
    // its picture while ScaledByView is 0.
    const CVision& camera = App().Camera();
    return !settings.IsLiveSource() || !StreamsPicture(camera) ||
           camera.GetAdjustment(CameraAdjustment::ScaledByView) != 0;
}

/// The crosshair has no edge to find, so its polarity says which grey profile it shows.
CommandRow ProfileCommand(CommandId id, Polarity profile) {
    const auto shown = [profile] { return App().Engine().GetToolPolarity() == profile; };
    const auto toggle = [profile, shown] {
        // Both profile commands write the same polarity, so at most one is marked. With Rising
        // set, HorizontalProfile puts back Any, whereas VerticalProfile replaces it with Falling.
        App().Engine().SetToolPolarity(shown() ? Polarity::Any : profile);
        if (DrawsItself(App().Camera()))
            App().Document().CaptureStillImage();
        App().Document().UpdateAllViews(Hint::Overlay);
    };
    // A hidden crosshair counts as none, so the profile commands are then refused.
    const auto hasCrosshair = [] {
        return App().Engine().GetToolID() == ToolType::Crosshair && !Settings().tool.hide;
    };
    return {id, toggle, hasCrosshair, shown};
}

CommandRow PointerCommand(CommandId id, bool arrow) {
    const auto choose = [arrow] {
        // The crosshair is stored as 0, the arrow as 1, or as 2 on a small model. The mark below
        // tests only for a value above 0, so that both arrow values count.
        Settings().vision.measurePicker = !arrow ? 0 : Settings().IsSmallModel() ? 2 : 1;
        App().Document().UpdateAllViews(Hint::Everything);
    };
    return {id, choose, {}, [arrow] { return (Settings().vision.measurePicker > 0) == arrow; }};
}

void ShowProductionScreen(CMainFrame& frame) {
    // This is no toggle: choosing the command again leaves the mode at Minimal.
    Settings().general.mode = OperationMode::Minimal;
    frame.ArrangeWindows();
    frame.UpdateMenuBar();
}

void SwitchReportView(CMainFrame& frame) {
    frame.ShowViewFrame(Pane::Report, !frame.IsViewFrameShown(Pane::Report));
}

/// The drawing bar over the measuring page of a coordinate machine; on the others nearly always.
bool CanShowAnnotationBar() {
    const CSystemSettings& settings = Settings();
    if (settings.IsEditionCode1())
        return settings.system.page == Page::Measure;
    // Outside edition code 1, only a Plain edition on a larger model is tied to the Image page.
    return settings.IsSmallModel() || settings.typeCode != Edition::Plain ||
           settings.system.page == Page::Image;
}

/// Online, on the picture as it stands.
bool MayReadPixels() {
    // Has to come first, since the document may be fetched only once there is one.
    if (!App().HasDocument())
        return false;
    const CKEDoc& doc = App().Document();
    return !doc.Engine().IfOffline() && !doc.IsImageModeActive() && !doc.IsImageMaximized();
}

}  // namespace

// The rows keep references to the frame, so it must outlive them.
void AddScreenCommands(CMainFrame& frame) {
    using enum CommandId;
    // Keeps the four zoom commands to stored images; a live source refuses them.
    const Rule storedImage = [] { return !Settings().IsLiveSource(); };
    // Go by the page and not by the command's name: MeasurePage opens Page::Image, and ImagePage
    // opens Page::Comparison.
    frame.AddCommands({
        ScreenCommand(frame, NormalScreen, false),
        ScreenCommand(frame, FullScreen, true),
        {ProductionScreen, [&] { ShowProductionScreen(frame); }},

        PageCommand(frame, ShowImageScreen, Page::Measure),
        PageCommand(frame, ShowGraphicsScreen, Page::Result),
        PageCommand(frame, MeasurePage, Page::Image),
        PageCommand(frame, ImagePage, Page::Comparison),
        PageCommand(frame, BgaPage, Page::BallGrid),

        {ToggleMainBar,
         [&] { frame.OnToggleMainBar(); },
         {},
         [&] { return frame.IsMainToolBarShown(); }},
        {ToggleDrawingBar, [&] { SwitchDrawingBar(frame); }, CanToggleDrawingBar,
         [] { return Settings().system.drawingBar; }},
        {AnnotationToolbar, [&] { SwitchDrawingBar(frame); }, CanShowAnnotationBar,
         [] { return Settings().system.drawingBar; }},
        {ToggleReferenceView, [&] { SwitchReportView(frame); }},
        {PixelReadout, [&] { frame.ShowPixelDialog(!frame.IsPixelDialogVisible(), -1, -1); },
         [] { return HasToolWindow(ToolWindowKind::Pixel) && MayReadPixels(); },
         [&] { return frame.IsPixelDialogVisible(); }},
        {BgaInspection, [&] { frame.ShowBGADialog(!frame.IsBGAVisible()); },
         [] { return HasToolWindow(ToolWindowKind::BallGrid); },
         [&] { return frame.IsBGAVisible(); }},

        {ImageZoomFull, [&] { frame.OnZoom11(); }, storedImage},
        {ImageZoomFit, [&] { frame.OnZoomFit(); }, storedImage},
        {ImageZoomIn, [&] { frame.OnZoomIn(); }, storedImage},
        {ImageZoomOut, [&] { frame.OnZoomOut(); }, storedImage},
        {Render3D, [&] { frame.OnRender3D(); }, {}, [] { return Settings().render3D; }},

        ProfileCommand(HorizontalProfile, Polarity::Rising),
        ProfileCommand(VerticalProfile, Polarity::Falling),
        PointerCommand(CrosshairCursor, false),
        PointerCommand(ArrowCursor, true),
    });
}

}  // namespace kep
