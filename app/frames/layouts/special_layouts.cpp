// Layouts for single kinds of machine, and for comparing two images.
#include <algorithm>

#include "app/frames/layouts/layouts.h"

namespace kep::layout {
namespace {

/// The least room of the result band under the Inspection edition's picture.
constexpr int kLeastLowerBand = 180;

void PlaceHalves(Plan& p, Rect live, Rect second) {
    if (!p.CameraHasOwnWindow()) {
        p.Place(Pane::Image, live);
        p.SizeImage(live.GetSize(), false);
    }
    p.Place(Pane::SecondImage, second);
}

void PlaceType1Column(Plan& p) {
    const Rect& readOut = p.readOutArea;
    const int end = p.imageArea.left - 1;
    const bool shown = !p.On(Page::Image, Page::Comparison, Page::Report, Page::BestFit);
    const int jogPadLeft = p.imageArea.left - kJogPadWidth;
    // The pad is cut out of the read-out's right end: with the image at 315, the read-out stops at
    // 215 and the pad runs from there to 314.
    const bool jogPad = p.HasQuadLight() && p.largeScreen;
    p.Place(Pane::ReadOut, {0, readOut.top, jogPad ? jogPadLeft : end, readOut.bottom}, shown);
    if (jogPad)
        p.Place(Pane::JogPad, {jogPadLeft, readOut.top, end, readOut.bottom}, shown);

    const bool lighting = p.lightType >= 1 && p.On(Page::Measure);
    const int lights = lighting ? kLightingHeight : 0;
    // Adding the lights' height moves the split down together with the top of the step view, so
    // the lights take their room from the program list and not from the step view.
    const int split = p.ColumnSplit(readOut.bottom) + lights;
    p.Place(Pane::Lighting, {0, readOut.bottom, kNarrowColumn, readOut.bottom + kLightingHeight},
            lighting);
    p.Place(Pane::Step, {0, readOut.bottom + lights, end, split}, p.On(Page::Measure));
    p.Place(Pane::Program,
            p.On(Page::Comparison) ? Rect{p.compareBox.right, p.band + 1, p.right, p.bottom}
                                   : Rect{0, split, end, p.bottom - 5},
            !p.On(Page::Image, Page::Report, Page::BestFit) && !p.Comparing());
}

}  // namespace

void LayoutType1(Plan& p) {
    p.compareBox = p.source.image.width == kLeastImage.width
                       ? Rect::At({0, p.band + 1}, kLeastImage)
                       : p.ProportionalBox();
    Rect area{p.quadLightPanel ? kColumn : kNarrowColumn, p.band, p.right, p.bottom};
    // On a wide screen the image's bottom moves between two limits. With the window's bottom at
    // 800 and the band at 40 they are 585 and 620: an image height of 480 gives 585, 576 gives
    // 616, and 700 stops at 620, which leaves the band its 180.
    if (p.desktopWidth <= 1024 && p.imageAreaHeight <= kVideoFrame.height)
        area.bottom = area.top + p.imageAreaHeight;
    else if (!p.On(Page::Image) && !p.wideScreen)
        area.bottom -= kLowerBand;
    else if (!p.On(Page::Image))
        // A wide screen is no taller: the band under the picture gives up a little of its room
        // before the picture scrolls.
        area.bottom = std::max(area.bottom - kLowerBand, std::min(area.top + p.imageAreaHeight,
                                                                  area.bottom - kLeastLowerBand));
    p.SetImageArea(area);
    p.KeepGraphicsMaximizedIf(p.On(Page::Measure, Page::Result));
    p.SetReadOut(kNarrowColumn, p.ReadOutHeight() - 20);
    if (p.PlaceMaximizedImage())
        return;

    const int left = p.imageArea.left;
    p.PlaceStrips(p.quadLightPanel ? kColumn : p.TabsWidth());
    PlaceType1Column(p);
    p.PlaceImage(p.ImageRect());
    p.HideImageUnderCad(true);
    p.Place(Pane::Cad, p.CadRect(), p.ShowsCad());
    p.PlaceSecondImageUnderBox();
    const int graphicsLeft = left + p.ToolPanelWidth();
    // Placed before the results, which ask Shows whether this view is there and so where to stop.
    // With the image at 290 and roomy strips they end at 630, or run to the right edge if this
    // view is hidden. When it is maximised the results are not placed.
    p.PlaceGraphicsOrCamera(p.graphicsMaximized ? Rect{left, p.imageArea.top, p.right, p.bottom}
                                                : p.UnderImage(graphicsLeft, p.right),
                            p.On(Page::Measure));
    // The results end where the graphics view begins, rather than run on behind it.
    if (!p.graphicsMaximized)
        p.Place(Pane::Results, p.UnderImage(left, p.Shows(Pane::Graphics) ? graphicsLeft : p.right),
                p.On(Page::Measure, Page::Laser, Page::Statistics));
}

void LayoutType13(Plan& p) {
    // Changed before anything is measured, because the tops of the read-out and the graphics view
    // follow from it.
    p.band = 35;
    p.SetReadOut(kNarrowColumn, p.ReadOutHeight());
    const int top = p.readOutArea.bottom;
    const int half = (p.bottom - top) / 2;
    const bool measuring = p.On(Page::Measure);
    p.PlaceStrips(300);
    p.Place(Pane::ReadOut, p.readOutArea, measuring);
    p.Place(Pane::Measure, {0, top, kNarrowColumn - 1, p.bottom - half}, measuring);
    p.Place(Pane::Program, {0, top + half, kNarrowColumn - 1, p.bottom - 5}, measuring);
    p.Place(Pane::Graphics, {kNarrowColumn, p.band, p.right, p.bottom - half}, measuring);
    p.Place(Pane::Results, {kNarrowColumn, p.bottom - half, p.right, p.bottom}, measuring);
    // This layout sets no image area of its own, so the corner is the one the plan already holds;
    // the size is the camera's, not that of the room.
    p.Place(Pane::Cad, Rect::At(p.imageArea.TopLeft(), p.camera.image),
            !p.CameraIsWindowless() && p.offline && p.On(Page::Comparison));
    p.Place(Pane::Report, {0, p.band, p.right, p.bottom}, p.On(Page::Report) && !p.offline);
}

void LayoutType14(Plan& p) {
    // Starts at the window's top, since the control strip lies to the right of this column;
    // SetReadOut would start it below the band.
    p.readOutArea = {0, 0, kColumn, p.ReadOutHeight()};
    const int programTop = p.readOutArea.bottom + 300;
    const int resultsTop = p.bottom - 200;
    p.Place(Pane::ReadOut, p.readOutArea);
    p.Place(Pane::Measure, {0, p.readOutArea.bottom, kColumn, programTop});
    p.Place(Pane::Program, {0, programTop, kColumn, p.bottom});
    p.Place(Pane::Control, {kColumn, 0, p.right, p.band});
    // Under the strip with the run controls, which would be hidden behind it.
    p.Place(Pane::Laser, {kColumn, p.band, p.right, resultsTop});
    p.Place(Pane::Results, {kColumn, resultsTop, p.right, p.bottom});
}

void LayoutShowView(Plan& p) {
    const Size image = p.camera.image;
    // Multiplying before dividing keeps the integer result close: 768 by 576 in a window 1024 wide
    // gives a height of 768. An image without a width would mean a division by zero, so the view
    // fills the window then.
    p.Place(Pane::Show,
            {0, 0, p.right, image.width > 0 ? image.height * p.right / image.width : p.bottom});
}

void LayoutCompareMode(Plan& p) {
    PlaceHalves(p, {0, 0, p.right, p.bottom - p.bottom / 2}, LowerHalf(p.Client()));
}

void LayoutWideCompare(Plan& p) {
    // Both pictures are held to 3:4 of their half, whatever the camera's aspect. In a window 1601
    // wide the left one gets 800 and the right one 801, and both are 600 high.
    const int middle = p.right / 2;
    PlaceHalves(p, {0, 0, middle, 3 * middle / 4},
                {middle, 0, p.right, 3 * (p.right - middle) / 4});
}

}  // namespace kep::layout
