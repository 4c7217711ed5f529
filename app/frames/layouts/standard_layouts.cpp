// Layouts with one column at the left, the image beside it, and a band of panes under the image.
#include <algorithm>

#include "app/frames/layouts/layouts.h"

namespace kep::layout {
namespace {

int ShortReadOutHeight(const Plan& p) {
    return p.CappedReadOutHeight(180);
}

void PlaceReadOut(Plan& p, int end) {
    // The bottom comes from readOutArea, so SetReadOut has to run first. The caller picks the end,
    // which lets it leave room for a jog pad.
    p.Place(Pane::ReadOut, {0, p.band, end, p.readOutArea.bottom}, p.HasLeftColumn());
}

/// The probe page of the larger screens: graphics above, statistics and results below.
void PlaceProbePage(Plan& p) {
    const int left = p.imageArea.left;
    // The lower third goes to statistics and results: with a bottom of 1200 and the image's top at
    // 60, the graphics view ends at 820.
    const int top = p.bottom - (p.bottom - p.imageArea.top) / 3;
    // The results are measured back from the right edge, so an odd width leaves one pixel free in
    // the middle rather than an overlap.
    const int half = (p.right - left) / 2;
    p.PlaceGraphicsOrCamera({left, p.imageArea.top, p.right, top}, true);
    p.Place(Pane::Statistics, {left, top, left + half, p.bottom});
    p.PlaceResults({p.right - half, top, p.right, p.bottom});
}

// 1024 pixels

void Begin1024(Plan& p, int imageBottom) {
    // A wide source is held to 768. A source of 640 on the measure page takes 686 with the tool
    // bar, so in a window 1024 wide the image begins at 338.
    const int width =
        std::min(p.source.image.width, kVideoFrame.width) + (p.HasImageMargin() ? kImageMargin : 0);
    p.compareBox = p.BoxAround(p.source.image);
    p.compareBox.bottom = std::max(p.compareBox.bottom, kLeastImage.height + p.DrawingBarHeight());
    // The drawing bar's height is added here, so the caller's bottom does not include it.
    p.SetImageArea({p.right - width, p.band, p.right, imageBottom + p.DrawingBarHeight()});
    p.KeepGraphicsMaximizedIf(p.On(Page::Measure));
}

void Place1024(Plan& p, int lightingEnd, int quadLightEnd) {
    const int left = p.imageArea.left;
    const int panelEnd = left + p.ToolPanelWidth();
    p.PlaceStrips(p.quadLightPanel ? kColumn : p.TabsWidth());
    PlaceReadOut(p, left - 1);
    p.PlaceLeftColumn(lightingEnd, quadLightEnd);
    p.PlaceSecondImageUnderBox();
    p.PlaceOverlaysAndPages();
    p.PlaceToolPanel(p.UnderImage(left, panelEnd));
    p.PlaceResults(p.UnderImage(left, p.right));
    p.Place(Pane::Statistics, p.imageArea, p.On(Page::Statistics));
    p.PlaceGraphicsOrCamera(p.GraphicsRect(p.UnderImage(panelEnd, p.right), left),
                            p.IsGraphicsPage());
}

// 1600 pixels

constexpr int kStripOf1600 = 1200;

void Begin1600(Plan& p, int column, int readOutHeight) {
    // A large stored picture scrolls rather than push the panes around it out of the window.
    const Size image = p.RaisedImage();
    p.compareBox = {0, p.band + 1, p.right - p.right / 2, p.bottom - p.bottom / 2};
    // The limits keep 300 pixels free at the right and two lower bands below. With a column of 400
    // and a right edge of 1600, a picture 768 wide ends at 1214, while one 1280 wide would reach
    // 1726 and is held at 1300.
    p.SetImageArea(
        {column, p.band, std::min(column + image.width + kImageMargin, p.right - kLeastPaneWidth),
         std::min(p.band + image.height + p.DrawingBarHeight(), p.bottom - 2 * kLowerBand)});
    p.KeepGraphicsMaximizedIf(p.On(Page::Measure, Page::Result));
    p.SetReadOut(column, readOutHeight);
}

void Place1600(Plan& p, int lightingEnd) {
    const Rect& image = p.imageArea;
    const int column = p.readOutArea.right;
    const int panelEnd = column + 360;
    const int settingsTop = image.bottom + 280;
    const int statisticsEnd = image.left + kStatisticsWidth;
    p.PlaceStrips(p.right - kStripOf1600);
    PlaceReadOut(p, column);
    p.PlaceLeftColumn(lightingEnd, column);
    p.PlaceSecondImageUnderBox();
    p.PlaceOverlaysAndPages(kImageMargin);
    p.PlaceToolPanel({column, image.bottom, panelEnd, settingsTop});
    p.Place(Pane::RunSettings, {column, settingsTop + 1, panelEnd, p.bottom}, p.On(Page::Measure));
    // The probe page divides the space from the image's left edge anew, so the placements below
    // are skipped.
    if (p.On(Page::Probe))
        return PlaceProbePage(p);

    p.PlaceGraphicsOrCamera(
        p.GraphicsRect({image.right, image.top, p.right, image.bottom}, image.left),
        p.IsGraphicsPage());
    if (p.On(Page::Measure)) {
        p.PlaceResults({panelEnd, image.bottom + 1, p.right, settingsTop + 1}, true);
        p.Place(Pane::Statistics, {panelEnd, settingsTop, p.right, p.bottom});
        return;
    }
    p.PlaceResults(p.UnderImage(p.On(Page::Laser) ? image.left : statisticsEnd, p.right));
    // On its own page the statistics view covers the image; on the result page it starts 360 below
    // the image, with the results to its right.
    p.Place(
        Pane::Statistics,
        p.On(Page::Result) ? Rect{image.left, image.bottom + 360, statisticsEnd, p.bottom} : image,
        p.On(Page::Result, Page::Statistics));
}

// By the camera's shape

/// False when the image is maximised, and nothing else is to be placed.
bool BeginByAspect(Plan& p, int imageWidth, int stripWidth, int readOutHeight) {
    p.compareBox = p.ProportionalBox();
    p.compareBox.bottom = p.compareBox.top + p.HeightAt(p.compareBox.Width());
    // The height follows the image's width without the tool bar's margin: 920 at 0.75 gives an
    // area 966 wide and 690 high.
    p.SetImageArea(
        {p.right - imageWidth - kImageMargin, p.band, p.right, p.band + p.HeightAt(imageWidth)});
    p.KeepGraphicsMaximizedIf(p.On(Page::Measure));
    // The read-out is as wide as what the image leaves at the left, so the image area must be set
    // by now.
    p.SetReadOut(p.imageArea.left, readOutHeight);
    if (p.PlaceMaximizedImage(p.CameraDrawsItself()))
        return false;

    p.PlaceStrips(p.right - stripWidth);
    p.PlaceImage(p.ImageRect());
    p.PlaceSecondImageUnderBox();
    p.PlaceOverlaysAndPages();
    return true;
}

void PlacePlainColumn(Plan& p) {
    PlaceReadOut(p, p.imageArea.left);
    p.PlaceLeftColumn(p.imageArea.left, p.imageArea.left);
}

/// Returns the place of the graphics view.
Rect PlaceNarrowBand(Plan& p) {
    const int left = p.imageArea.left;
    const int panelEnd = left + p.ToolPanelWidth();
    const int statisticsEnd = left + kStatisticsWidth;
    p.PlaceToolPanel(p.UnderImage(left, panelEnd));
    // The laser page shows no statistics, so the results take over their 460 pixels.
    p.PlaceResults(p.UnderImage(p.On(Page::Laser) ? left : statisticsEnd, p.right));
    p.Place(Pane::Statistics,
            p.On(Page::Statistics) ? p.imageArea : p.UnderImage(left, statisticsEnd),
            p.On(Page::Result, Page::Statistics, Page::Probe));
    // Returned rather than placed, because the two callers treat a windowless camera differently.
    return p.GraphicsRect(p.UnderImage(panelEnd, p.right), left);
}

void PlaceWideBand(Plan& p, int panelWidth) {
    if (p.On(Page::Probe))
        return PlaceProbePage(p);
    const int left = p.imageArea.left;
    // Three places side by side. On the result page the graphics view moves into the tool panel's
    // place and the statistics take the second. With the image at 674 and a panel of 340, the
    // second runs from 1014 to 1414 and the results begin there.
    const Rect first = p.UnderImage(left, left + panelWidth);
    const Rect second = p.UnderImage(first.right, first.right + 400);
    const bool resultPage = p.On(Page::Result);
    p.PlaceToolPanel(first);
    p.PlaceGraphicsOrCamera(p.GraphicsRect(resultPage ? first : second, left),
                            p.IsGraphicsPage() || resultPage);
    p.Place(Pane::Statistics, resultPage ? second : p.imageArea,
            resultPage || p.On(Page::Statistics));
    p.PlaceResults(p.UnderImage(p.On(Page::Laser) ? left : second.right, p.right),
                   p.On(Page::Measure));
}

}  // namespace

void LayoutMidRes1(Plan& p) {
    // A picture higher than a video frame scrolls rather than push the lower band out.
    int imageBottom = p.band + p.source.image.height;
    // The drawing bar is taken off because Begin1024 adds it again. With a bottom of 1024, a band
    // of 40, a bar of 32 and a picture 1024 high this gives 777; the area then ends at 809, which
    // is 215 above the window's bottom.
    if (p.source.image.height > kVideoFrame.height)
        imageBottom = std::min(imageBottom, p.bottom - kLowerBand - p.DrawingBarHeight());
    if (p.On(Page::Image) && p.imageAreaHeight > kVideoFrame.height)
        imageBottom = p.bottom;
    Begin1024(p, imageBottom);
    p.SetReadOut(p.imageArea.left, 140 + 30 * (std::clamp(p.axes, 2, 4) - 2));
    if (p.PlaceMaximizedImage())
        return;

    Place1024(p, p.imageArea.left - 2, p.imageArea.left);
    // Under the band on the image page too, where the page tabs lead back.
    p.PlaceImage(p.ImageRect());
}

void LayoutLargeRes1(Plan& p) {
    constexpr int kReadOutHeights[] = {109, 136, 168};
    Begin1024(p, p.imageAreaHeight <= kVideoFrame.height ? p.band + p.imageAreaHeight + 4
                 : p.On(Page::Image)                     ? p.bottom
                                                         : p.bottom - kLowerBand);
    // The clamp keeps the index within the table: one axis is measured as two, six as four.
    p.SetReadOut(kNarrowColumn, kReadOutHeights[std::clamp(p.axes, 2, 4) - 2]);
    if (p.PlaceMaximizedImage())
        return;

    const int left = p.imageArea.left;
    Place1024(p, p.HasJogPad() ? left - kJogPadWidth : left, left);
    p.PlaceImage(p.ImageRect());
    if (p.HasJogPad() && (p.HasLighting() || p.screenClass == ScreenClass::Standard1280))
        p.PlaceJogPadAtImage();
    // Has to follow Place1024, which places the best-fit and CAD views among the overlays and
    // would otherwise decide whether they show.
    p.Hide(Pane::BestFit);
    if (p.On(Page::Render3D))
        p.Hide(Pane::Cad);
}

void LayoutMidRes3(Plan& p) {
    Begin1600(p, p.TabsWidth(), ShortReadOutHeight(p));
    if (p.PlaceMaximizedImage())
        return;
    Place1600(p, p.TabsWidth());
    p.PlaceImage(p.ImageRect());
}

void LayoutLargeRes3(Plan& p) {
    constexpr int kWideColumn = 400;
    Begin1600(p, kWideColumn, p.ReadOutHeight());
    if (p.PlaceMaximizedImage())
        return;

    const Rect& image = p.imageArea;
    Place1600(p, kWideColumn - kJogPadWidth);
    p.PlaceImage(p.ImageRect(), p.On(Page::Laser));
    // Repeats the CAD placement from Place1600, which used the margin whatever the page, so that
    // the margin holds on the measure page alone.
    p.PlaceCad(p.On(Page::Measure) ? kImageMargin : 0);
    if (p.On(Page::Render3D))
        p.Place(Pane::Cad, p.GraphicsRect({}, 0),
                p.ShowsCad() && !p.overlayActive && !p.CameraDrawsItself());
    if (p.lightType >= 1)
        p.PlaceJogPadAtImage();
    // Place1600 has put the results under the image; here they move beside it, because the laser
    // view takes the band.
    if (p.On(Page::Laser)) {
        p.PlaceResults({image.right, image.top, p.right, image.bottom});
        p.Place(Pane::Laser, p.UnderImage(image.left, p.right));
    }
}

void LayoutMidRes2Cam(Plan& p) {
    if (!BeginByAspect(p, 920, 920, ShortReadOutHeight(p)))
        return;
    PlacePlainColumn(p);
    p.PlaceGraphicsOrCamera(PlaceNarrowBand(p), p.IsGraphicsPage());
}

void LayoutLargeRes2Cam(Plan& p) {
    // The 874 and the margin of 46 make 920, so the image area begins where the strips are split.
    if (!BeginByAspect(p, 874, 920, p.ReadOutHeight()))
        return;
    const int left = p.imageArea.left;
    PlaceReadOut(p, p.quadLightPanel ? left - kJogPadWidth : left - 1);
    p.PlaceLeftColumn(left - kJogPadWidth, left);
    if (p.lightType >= 1)
        p.PlaceJogPadAtImage();
    p.PlaceGraphics(PlaceNarrowBand(p), p.IsGraphicsPage());
}

void LayoutMidRes3Cam(Plan& p) {
    if (!BeginByAspect(p, kStripOf1600, kStripOf1600, ShortReadOutHeight(p)))
        return;
    PlacePlainColumn(p);
    PlaceWideBand(p, p.ToolPanelWidth());
}

void LayoutLargeRes3Cam(Plan& p) {
    if (!BeginByAspect(p, kStripOf1600, kStripOf1600, p.ReadOutHeight()))
        return;
    const int left = p.imageArea.left;
    // The jog pad's 100 pixels come off the read-out from light type 2 upwards, and off the
    // lighting panel for type 1.
    PlaceReadOut(p, p.lightType >= 2 ? left - kJogPadWidth : left);
    p.PlaceLeftColumn(p.lightType == 1 ? left - kJogPadWidth : left, left);
    if (p.lightType >= 1)
        p.PlaceJogPadAtImage();
    PlaceWideBand(p, 340);
}

}  // namespace kep::layout
