// Layouts for a window that spans two monitors: the live image fills the right one.
#include "app/frames/layouts/layouts.h"

namespace kep::layout {
namespace {

/// The lights, with the jog pad at their right, lie between `left` and `end`.
void PlaceLightsAndJogPad(Plan& p, int left, int end) {
    // The lights give up the pad's width only if there is a pad. Without one its rectangle has no
    // width.
    const int lightsEnd = p.HasJogPad() ? end - kJogPadWidth : end;
    p.PlaceLights(left, p.band, lightsEnd);
    p.Place(Pane::JogPad, {lightsEnd, p.band, end, p.band + p.LightsHeight()},
            p.HasJogPad() && p.IsLargeClass() && p.HasLeftColumn());
}

// While comparing, the second image takes the whole left monitor. On the comparison page alone it
// takes just the left column, and the program list goes beside it.
void PlaceImages(Plan& p, int middle) {
    if (p.MayPlaceImage()) {
        p.Place(Pane::Image, p.imageArea);
        p.SizeImage(p.imageArea.GetSize());
        p.HideImageUnderCad();
    }
    if (p.Comparing())
        p.Place(Pane::SecondImage, {0, 0, middle, p.bottom});
    else if (p.On(Page::Comparison))
        p.Place(Pane::SecondImage, {0, p.band, kColumn, p.bottom});
}

struct Panes {
    int toolPanelHeight;
    int laserEnd;
    Rect program;
    Rect graphics;
    Rect statistics;
    Rect results;
};

// `SetAreas` must have run, since the image area's left edge is where this monitor ends and the
// read-out area sets the top of the measure pane.
void PlaceLeftMonitor(Plan& p, const Panes& panes) {
    const int middle = p.imageArea.left;
    const int panelTop = p.bottom - panes.toolPanelHeight;
    const Rect besideColumn{kColumn, p.band, middle, p.bottom};
    PlaceImages(p, middle);
    p.PlaceOverlaysAndPages(kImageMargin);
    // These two must follow `PlaceOverlaysAndPages`, which gives the laser pane the image area and
    // the report the full width below the band. The later placement wins and keeps both on the
    // left monitor.
    p.Place(Pane::Laser, {0, p.bottom - kBottomBand, panes.laserEnd, p.bottom}, p.On(Page::Laser));
    p.Place(Pane::Report, {0, p.band, middle, p.bottom}, p.On(Page::Report) && !p.offline);
    // The second image now covers this monitor, so the remaining panes stay unplaced and therefore
    // hidden.
    if (p.Comparing())
        return;

    p.Place(Pane::Tabs, {0, 0, kColumn, p.band});
    p.Place(Pane::Control, {kColumn, 0, middle, p.band});
    p.Place(Pane::ReadOut, p.readOutArea, p.HasLeftColumn());
    p.Place(Pane::Measure, {0, p.readOutArea.bottom, kColumn, panelTop}, p.HasLeftColumn());
    p.Place(Pane::ToolPanel, {0, panelTop, kColumn, p.bottom}, p.On(Page::Measure));
    p.Place(Pane::Program, p.On(Page::Comparison) ? besideColumn : panes.program,
            p.HasProgramList());
    p.Place(Pane::Statistics, panes.statistics, p.On(Page::Measure, Page::Laser));
    p.PlaceResults(panes.results, p.On(Page::Measure));
    p.PlaceGraphics(p.graphicsMaximized ? besideColumn : p.GraphicsRect(panes.graphics, kColumn),
                    p.IsGraphicsPage());
}

/// Returns where the right monitor begins.
int SetAreas(Plan& p) {
    // The window is halved: with `right` 2560 the image begins at 1280, and the left monitor's
    // panes end there.
    p.imageArea = {p.right / 2, 0, p.right, p.bottom + p.DrawingBarHeight()};
    p.SetReadOut(kColumn, p.ReadOutHeight());
    p.KeepGraphicsMaximizedIf(p.On(Page::Measure));
    return p.imageArea.left;
}

}  // namespace

void LayoutDualMonitorRes1(Plan& p) {
    constexpr int kThird = 2 * kColumn;
    const int middle = SetAreas(p);
    const int lowerTop = p.bottom - kBottomBand;
    // The results begin below whichever light panel is fitted, or halfway down without one. With a
    // band of 35 and `lightType` 1 but no quad light that is 335; with no lights and `bottom` 700
    // it is 350.
    const int resultsTop = p.quadLightPanel  ? p.band + kQuadLightHeight
                           : p.lightType > 0 ? p.band + 300
                                             : p.bottom - p.bottom / 2;
    PlaceLeftMonitor(p, {.toolPanelHeight = kBottomBand,
                         .laserEnd = kThird,
                         .program = {kColumn, p.band, kThird, lowerTop},
                         .graphics = {kColumn, lowerTop, kThird, p.bottom},
                         .statistics = {kThird, p.band + p.LightsHeight(), middle, resultsTop},
                         .results = {kThird, resultsTop, middle, p.bottom}});
    PlaceLightsAndJogPad(p, kThird, middle);
    // With the quad light panel, the statistics would begin and end at `band + kQuadLightHeight`,
    // a rectangle without height. Hiding must come after `PlaceLeftMonitor`, which may have shown
    // them.
    if (p.quadLightPanel)
        p.Hide(Pane::Statistics);
}

void LayoutDualMonitorRes2(Plan& p) {
    constexpr int kThird = kColumn + 380;
    const int middle = SetAreas(p);
    const int fourth = kThird + (middle - kThird) / 2;
    const int resultsTop = p.bottom - (p.bottom - p.band) / 2;
    // On the laser page the program list stops above the bottom band, because the laser pane runs
    // along it as far as `kThird`.
    const int programEnd = p.On(Page::Laser) ? p.bottom - kBottomBand : p.bottom;
    const Rect graphics{kThird, p.band, fourth, resultsTop};
    PlaceLeftMonitor(p, {.toolPanelHeight = 365,
                         .laserEnd = kThird,
                         .program = {kColumn, p.band + p.LightsHeight(), kThird, programEnd},
                         .graphics = graphics,
                         .statistics = {fourth, p.band, middle, resultsTop},
                         .results = {kThird, resultsTop, middle, p.bottom}});
    PlaceLightsAndJogPad(p, kColumn, kThird);
    // This replaces what `PlaceLeftMonitor` asked for on these pages, where `GraphicsRect` can
    // choose the image area or a maximized size. It must therefore come last.
    if (p.On(Page::Laser, Page::Probe))
        p.PlaceGraphics(graphics, p.On(Page::Laser) && !p.Comparing());
}

}  // namespace kep::layout
