// Layouts with an image of video size at the right edge, which leaves room for two columns: the
// read-out over the measure view, and the lights over the program list.
#include <algorithm>

#include "app/frames/layouts/layouts.h"

namespace kep::layout {
namespace {

constexpr int kRoomyBand = 40;
constexpr int kRoomyTabs = 400;
// The right edge asked for the graphics view. PlaceLowerBand moves it further right where the tool
// panel and a pane of least width need more than this.
constexpr int kGraphicsEnd = 715;

// Runs before anything is placed: the columns, the program list and the bands all take their edges
// from the image area set here.
void SetVideoArea(Plan& p, bool withMargin, int height) {
    p.SetImageArea(p.VideoArea(withMargin, height));
    p.KeepGraphicsMaximizedIf(p.On(Page::Measure));
}

// The maximised graphics view is asked for first, so it decides even on the comparison page: the
// list then goes below the columns, as wide as the read-out. On the comparison page it stands
// right of the compare box. Otherwise it keeps the place the caller gives.
void PlaceProgram(Plan& p, Rect usual, int lowerTop) {
    if (p.graphicsMaximized)
        usual = {0, lowerTop, p.readOutArea.right, p.bottom};
    else if (p.On(Page::Comparison))
        usual = {p.compareBox.right, p.band + 1, p.right, p.bottom};
    p.Place(Pane::Program, usual, p.HasProgramList());
}

/// Both columns down to `lowerTop`, and what all of these layouts have in the same place.
void PlaceColumns(Plan& p, int lowerTop) {
    const Rect& image = p.imageArea;
    const int column = p.readOutArea.right;
    p.Place(Pane::ReadOut, p.readOutArea, p.HasLeftColumn());
    p.Place(Pane::Measure, {0, p.readOutArea.bottom, column, lowerTop}, p.HasLeftColumn());
    p.PlaceLights(column, p.band, image.left);
    // The list starts where the lights end; with no height for lights it starts right under the
    // band. It stops one pixel short of the image.
    PlaceProgram(p, {column, p.band + p.LightsHeight(), image.left - 1, lowerTop}, lowerTop);
    // Spans both columns below lowerTop. A layout that puts something else there has to hide or
    // move this pane after PlaceColumns, as LayoutDoubleImage and LayoutWideMidRes45 do.
    p.Place(Pane::Statistics, {0, lowerTop, image.left, p.bottom}, p.On(Page::Result, Page::Probe));
    p.PlaceSecondImageUnderBox();
    p.PlaceOverlaysAndPages(kImageMargin);
}

void PlaceLaserUnderColumns(Plan& p, int top) {
    p.Place(Pane::Laser, {0, top, p.imageArea.left, p.bottom}, p.On(Page::Laser));
}

/// The tool panel, the graphics view up to `graphicsEnd`, and the results, under the image's edge.
/// The tool panel is as wide as the widest panel, lest the band's height be too low for its groups
/// stacked; the graphics view gives up the room, down to the least width of a pane, so that the
/// results keep theirs for a result's tolerances and verdict.
void PlaceLowerBand(Plan& p, int graphicsEnd) {
    // With 715 asked for, the edge stays at 715 as long as the tool panel and a least pane
    // together take no more; beyond that, their sum is used.
    const int resultsLeft = std::max(graphicsEnd, kToolPanelColumn + kLeastPaneWidth);
    p.PlaceToolPanel(p.UnderImage(0, kToolPanelColumn));
    p.PlaceGraphics(
        p.GraphicsRect(p.UnderImage(kToolPanelColumn, resultsLeft), p.readOutArea.right),
        p.IsGraphicsPage());
    // On the measuring page the results take all that the graphics view leaves. On the other pages
    // they start at the image's left edge, because the statistics may fill the band up to there.
    p.PlaceResults(p.UnderImage(p.On(Page::Measure) ? resultsLeft : p.imageArea.left, p.right),
                   p.On(Page::Measure));
}

// Sets the areas but places no pane, so that the caller can still try the maximised image and stop
// there. The callers that pass laserPageHasImage also place the image on the laser page, which is
// why that page then gets the image's margin.
void Begin1280(Plan& p, bool laserPageHasImage, int imageHeight, Size readOut) {
    p.band = kRoomyBand;
    p.compareBox = p.BoxAround(p.RaisedImage());
    SetVideoArea(p, p.HasImageMargin() || (laserPageHasImage && p.On(Page::Laser)), imageHeight);
    p.SetReadOut(readOut.width, readOut.height);
}

// The columns end level with the image, so the lower band runs under both across the whole width.
void Place1280(Plan& p, int graphicsEnd) {
    p.PlaceStrips(kRoomyTabs);
    PlaceColumns(p, p.imageArea.bottom);
    PlaceLowerBand(p, graphicsEnd);
}

Rect ScaledImageRect(const Plan& p) {
    Rect rect = p.ImageRect();
    const Size image = p.camera.image;
    // The height follows the camera's own shape: a picture of 640 by 480 in a rectangle 800 wide
    // becomes 480 * 800 / 640 = 600 high. Multiplying first matters in whole numbers, where 480 /
    // 640 would be 0. A camera that gives no width keeps the plain rectangle, which also avoids a
    // division by zero.
    if (p.On(Page::Image) && p.camera.scaledByView && image.width > 0)
        rect.bottom = rect.top + image.height * rect.Width() / image.width;
    return rect;
}

// Unlike Place1280, the columns end at a fixed height above the window's bottom, whatever the
// image's height. Tool panel and graphics view therefore lie left of the image, and only the
// results start at its lower edge.
void PlaceWithBottomBand(Plan& p) {
    const Rect& image = p.imageArea;
    const int column = p.readOutArea.right;
    const int top = p.bottom - kBottomBand;
    p.PlaceStrips(column);
    PlaceColumns(p, top);
    p.PlaceToolPanel({0, top, column, p.bottom});
    p.PlaceGraphics(p.GraphicsRect({column, top, image.left, p.bottom}, column),
                    p.IsGraphicsPage());
    p.PlaceResults(p.UnderImage(image.left, p.right), p.On(Page::Measure));
}

/// The measuring page shows the live image at its own size, and the second image beside it.
void PlaceDoubleImage(Plan& p, int column) {
    // The other panes of this page take their edges from this rectangle, not from p.imageArea, so
    // its size decides how much is left for the second image and for the band below.
    const Rect live = Rect::At({column, p.band}, p.RaisedImage());
    const int programTop = p.readOutArea.bottom + 250;
    // Only the live image depends on this; the second image beside it is placed in either case.
    if (p.MayPlaceImage()) {
        p.Place(Pane::Image, live);
        p.HideImageUnderCad();
    }
    p.Place(Pane::SecondImage, {live.right + 2, live.top, p.right, live.bottom});
    p.Place(Pane::ReadOut, p.readOutArea);
    p.Place(Pane::Measure, {0, p.readOutArea.bottom, column, programTop});
    p.Place(Pane::Program, {0, programTop, column, p.bottom});
    // Three panes share the band under the live image: the tool panel, one column wide, the
    // graphics view up to the live image's right edge, and the results below the second image.
    p.PlaceToolPanel({column, live.bottom, column + kColumn, p.bottom});
    p.PlaceGraphics(p.GraphicsRect({column + kColumn, live.bottom, live.right, p.bottom}, column),
                    true);
    p.PlaceResults({live.right, live.bottom, p.right, p.bottom}, true);
    p.PlaceOverlaysAndPages();
}

void LayoutDoubleImage(Plan& p, int column) {
    p.compareBox = p.ScrollingBoxAround(p.RaisedImage());
    SetVideoArea(p, p.HasImageMargin(), p.VideoHeight());
    // More than two axes need the higher read-out.
    p.SetReadOut(column, p.axes > 2 ? 205 : 140);
    if (p.PlaceMaximizedImage())
        return;
    p.PlaceStrips(column);
    // The strips are placed before this branch because PlaceDoubleImage does not place them
    // itself.
    if (p.On(Page::Measure))
        return PlaceDoubleImage(p, column);

    const int top = p.bottom - kBottomBand;
    PlaceColumns(p, top);
    // PlaceColumns has put the statistics across the same band that the tool panel and the
    // graphics view take below, and on the result page all three would overlap.
    p.Hide(Pane::Statistics);
    p.PlaceImage(p.ImageRect());
    p.Place(Pane::ToolPanel, {0, top, kColumn, p.bottom}, p.On(Page::Result));
    p.PlaceGraphics(p.GraphicsRect({kColumn, top, p.imageArea.left, p.bottom}, column),
                    p.On(Page::Result, Page::Render3D));
    p.PlaceResults(p.UnderImage(p.imageArea.left, p.right));
}

}  // namespace

void LayoutMidRes2(Plan& p) {
    const int height = p.RaisedImage().height;
    // A picture lower than 570 gets an area 484 high; any other keeps its height up to that of the
    // video frame. So 480 gives 484, and 600 gives 600 or the frame's height, whichever is less.
    Begin1280(p, false, height < 570 ? 484 : std::min(height, kVideoFrame.height),
              {285, p.ReadOutHeight()});
    if (p.PlaceMaximizedImage(false, true))
        return;
    Place1280(p, kGraphicsEnd);
    p.PlaceImage(ScaledImageRect(p));
}

void LayoutLargeRes2(Plan& p) {
    const int height = p.RaisedImage().height;
    // Only a height of exactly 570 is kept here. Anything above takes the video frame's full
    // height, where LayoutMidRes2 would keep a lower picture's own.
    Begin1280(p, true,
              height < 570    ? 484
              : height == 570 ? height
                              : kVideoFrame.height,
              {kColumn, p.ReadOutHeight(p.laserReadOut)});
    if (p.PlaceMaximizedImage())
        return;
    Place1280(p, kGraphicsEnd);
    p.PlaceImage(ScaledImageRect(p), p.On(Page::Laser));
    PlaceLaserUnderColumns(p, p.imageArea.bottom);
}

void LayoutWideMidRes6(Plan& p) {
    Begin1280(p, false, p.VideoHeight(), {kColumn, p.ReadOutHeight()});
    if (p.PlaceMaximizedImage())
        return;
    // The graphics view may reach the image's edge instead of a fixed one. The edge is known only
    // after Begin1280 has set the image area.
    Place1280(p, p.imageArea.left);
    p.PlaceImage(p.WideImageRect());
}

void LayoutWideLargeRes6(Plan& p) {
    Begin1280(p, true, p.VideoHeight(), {kColumn, p.ReadOutHeight(p.laserReadOut)});
    if (p.PlaceMaximizedImage())
        return;
    Place1280(p, kGraphicsEnd);
    p.PlaceImage(p.WideImageRect(), p.On(Page::Laser));
    PlaceLaserUnderColumns(p, p.imageArea.bottom);
    // PlaceColumns has already given the lights the whole second column. They are placed again, 85
    // pixels narrower, to make room for the jog pad at the image's edge.
    if (p.HasLighting()) {
        const int jogPadLeft = p.imageArea.left - 85;
        p.PlaceLights(kColumn, p.band, jogPadLeft);
        p.Place(Pane::JogPad, {jogPadLeft, p.band, p.imageArea.left, p.band + kLightingHeight},
                p.HasLeftColumn());
    }
}

void LayoutWideMidRes45(Plan& p) {
    const Size image = p.RaisedImage();
    p.compareBox = p.ScrollingBoxAround({image.width, p.HeightAt(image.height)});
    SetVideoArea(p, p.HasImageMargin(), p.VideoHeight());
    p.SetReadOut(p.screenClass == ScreenClass::Wide1280 ? 265 : kColumn, p.ReadOutHeight());
    if (p.PlaceMaximizedImage())
        return;
    PlaceWithBottomBand(p);
    p.PlaceImage(p.WideImageRect());
    // The statistics start at the image's lower edge here, not at the top of the bottom band where
    // PlaceColumns puts them.
    if (p.On(Page::Probe))
        p.Place(Pane::Statistics, {0, p.imageArea.bottom, p.imageArea.left, p.bottom});
}

void LayoutWideLargeRes45(Plan& p) {
    p.compareBox = p.ScrollingBoxAround(p.RaisedImage());
    SetVideoArea(p, p.HasImageMargin() || p.On(Page::Laser), p.VideoHeight());
    p.SetReadOut(kColumn, p.ReadOutHeight(p.laserReadOut));
    if (p.PlaceMaximizedImage())
        return;
    PlaceWithBottomBand(p);
    p.PlaceImage(p.WideImageRect(), p.On(Page::Laser));
    // Has to follow PlaceImage, which would otherwise show the image again.
    if (p.CadOverlay() && !p.overlayActive)
        p.Hide(Pane::Image);
    // Starts where PlaceWithBottomBand ends the columns, not at the image's lower edge as in the
    // other layouts with a laser pane.
    PlaceLaserUnderColumns(p, p.bottom - kBottomBand);
}

void LayoutType17(Plan& p) {
    p.compareBox = p.BoxAround(p.RaisedImage());
    SetVideoArea(p, p.HasImageMargin() || p.On(Page::Laser, Page::Graphics), p.VideoHeight());
    // Starts at the window's top, beside the control strip, which begins only at the first
    // column's right edge.
    p.readOutArea = {0, 0, kColumn, p.ReadOutHeight()};
    if (p.PlaceMaximizedImage())
        return;

    const Rect& image = p.imageArea;
    const int tabsLeft = image.left - p.band;
    const bool working = p.On(Page::Measure, Page::Graphics);
    // Goes first, as the lights, the measure view and the program list are placed again below:
    // here the lights stand in the first column and the vertical tabs take a strip of the second.
    PlaceColumns(p, image.bottom);
    p.Place(Pane::Control, {kColumn, 0, p.right, p.band});
    p.Place(Pane::VerticalTabs, {tabsLeft, image.top, image.left, image.bottom});
    if (p.HasLighting())
        p.PlaceLights(0, p.readOutArea.bottom, kColumn);
    p.Place(Pane::Measure,
            {0, p.readOutArea.bottom + (p.Machine().HasLights() ? p.LightsHeight() : 0), kColumn,
             image.bottom},
            p.HasLeftColumn());
    Rect program{kColumn, p.band, tabsLeft - 1, image.bottom};
    // The same cases as in PlaceProgram, each one band's width narrower on the right.
    if (p.graphicsMaximized)
        program = {0, image.bottom, kColumn - p.band, p.bottom};
    else if (p.On(Page::Comparison))
        program = {p.compareBox.right, p.band + 1, p.right - p.band, p.bottom};
    p.Place(Pane::Program, program, p.HasProgramList());
    p.PlaceImage(ScaledImageRect(p), p.On(Page::Laser));
    p.Place(Pane::ToolPanel, p.UnderImage(0, kColumn), working && !p.graphicsMaximized);
    // Where the statistics are shown, the results begin where they end.
    p.PlaceResults(p.UnderImage(p.Shows(Pane::Statistics) ? image.left : kColumn, p.right),
                   working);
    p.PlaceGraphics(image, p.On(Page::Graphics, Page::Probe, Page::Render3D));
    PlaceLaserUnderColumns(p, image.bottom);
    // Beside the tabs, which the operator turns back with.
    p.Place(Pane::Report, {image.left, image.top, p.right, p.bottom},
            p.On(Page::Report) && !p.offline);
}

void LayoutDisplayMode2(Plan& p) {
    LayoutDoubleImage(p, kColumn);
}

void LayoutDisplayMode2Wide(Plan& p) {
    LayoutDoubleImage(p, kNarrowColumn);
}

}  // namespace kep::layout
