// Layouts for production, with the main toolbar hidden.
#include <algorithm>

#include "app/frames/layouts/layouts.h"

namespace kep::layout {
namespace {

int ColumnWidth(const Plan& p) {
    return p.screenClass == ScreenClass::Wide1280 ? 265 : kColumn;
}

// `lowestImageBottom` caps the image only on desktops wider than 1024, where the height follows
// from the width at 4:3. Narrower desktops take the height from `imageAreaHeight` instead.
void LayoutLensBar(Plan& p, int lowestImageBottom, int readOutHeight) {
    int split = p.TabsWidth();
    Rect& image = p.imageArea;
    image = {p.quadLightPanel ? kColumn : kNarrowColumn, p.band, p.right, 0};
    if (p.desktopWidth > 1024) {
        image.left = p.quadLightPanel ? 400 : kNarrowColumn;
        image.bottom =
            std::min(image.top + (image.Width() - kImageMargin) * 3 / 4, lowestImageBottom);
    } else {
        // A small picture that is not from a capture camera sits at the right edge in its own
        // width. `split` moves with it, so that the tabs end where the image begins, unless the
        // quad light panel fixes them at `kColumn`.
        if (p.source.type < kFirstCaptureType && p.source.image.width < kVideoFrame.width)
            split = image.left = p.right - p.source.image.width - kImageMargin;
        image.bottom =
            image.top + (p.imageAreaHeight > kVideoFrame.height ? 640 : p.imageAreaHeight);
    }
    p.SetReadOut(kNarrowColumn, readOutHeight);

    const int end = image.left - 1;
    const int lightsTop = p.readOutArea.bottom;
    // The lights take room only on a machine that has them. Otherwise `top` equals `lightsTop` and
    // the measure pane follows the read-out directly.
    const int top = lightsTop + (p.Machine().HasLights() ? p.LightsHeight() : 0);
    const int programTop = p.ColumnSplit(top);
    const int readOutEnd = p.HasQuadLight() ? image.left - kJogPadWidth : end;
    const bool column = !p.On(Page::Image);
    const bool readOut = column && !p.On(Page::Comparison);
    p.PlaceStrips(p.quadLightPanel ? kColumn : split);
    p.Place(Pane::ReadOut, {0, p.band, readOutEnd, lightsTop}, readOut);
    p.Place(Pane::JogPad, {readOutEnd, p.band, end, lightsTop}, readOut && p.HasQuadLight());
    p.Place(Pane::Lighting, {0, lightsTop, image.left, top},
            column && p.HasLighting() && p.lightType == 1);
    p.Place(Pane::QuadLight, {0, lightsTop, image.left, top}, column && p.HasQuadLight());
    p.Place(Pane::Measure, {0, top, end, programTop}, readOut);
    p.Place(Pane::Program, {0, programTop, end, p.bottom - 5}, column);
    p.PlaceResults(p.UnderImage(image.left, p.right));
    // The test of `imageMaximized` comes first because `MayPlaceImage` is more than a question:
    // for a windowless or offline camera it also writes the image pane's entry.
    if (!p.imageMaximized && p.MayPlaceImage()) {
        const Rect rect = p.On(Page::Image) ? p.BelowBand() : image;
        p.Place(Pane::Image, rect, p.IsImagePage());
        p.SizeImage(rect.GetSize());
        p.HideImageUnderCad(true);
    }
}

// Both callers leave the image and comparison pages first, so `SetImageArea` takes the video area
// here and not `compareBox`.
void LayoutWideWithoutBars(Plan& p, Size readOut, int programTop, bool resultsShown) {
    p.compareBox = p.ScrollingBoxAround(p.RaisedImage());
    p.SetImageArea(p.VideoArea(p.HasImageMargin(), p.VideoHeight()));
    p.readOutArea = Rect::Of(readOut);
    p.KeepGraphicsMaximizedIf(p.On(Page::Measure));
    // Returning here leaves the other panes unplaced, which hides them behind the maximized image.
    if (p.PlaceMaximizedImage())
        return;

    const Rect& image = p.imageArea;
    const int column = readOut.width;
    const bool left =
        !p.On(Page::Image, Page::Comparison, Page::Report, Page::Render3D, Page::BestFit);
    p.Place(Pane::Control, {column, 0, p.right, p.band});
    p.Place(Pane::ReadOut, p.readOutArea, left);
    p.Place(Pane::Measure, {0, readOut.height, column, image.bottom}, left);
    p.PlaceLights(column, p.band, image.left);
    p.Place(Pane::Program, {column, programTop, image.left - 1, image.bottom}, p.HasProgramList());
    p.PlaceImage(p.WideImageRect());
    p.PlaceSecondImageUnderBox();
    p.Place(Pane::Statistics, {0, image.bottom, image.left, p.bottom});
    p.PlaceResults(p.UnderImage(image.left, p.right), resultsShown);
}

}  // namespace

void LayoutBarsHidden(Plan& p) {
    p.LeavePicturePages();
    const int column = ColumnWidth(p);
    const Size camera = p.RaisedImage();
    p.readOutArea = {0, 0, column, p.barMode == BarMode::NoMainBar ? 140 : p.ReadOutHeight()};
    // Under the control strip, which spans the same width.
    const int top = p.band;
    // A camera no wider than the least width gets the least image at the right edge. A wider one
    // fills the space beside the column in its own shape: with `right` 1265, a column of 265 and a
    // raised size of 1280 x 960, the image is 1000 wide and 750 high.
    p.imageArea =
        camera.width == kLeastImage.width
            ? Rect::At({p.right - kLeastImage.width, top}, kLeastImage)
            : Rect{column, top, p.right, top + (p.right - column) * camera.height / camera.width};
    p.compareBox = p.Client();
    p.KeepGraphicsMaximizedIf(p.On(Page::Measure));
    if (p.PlaceMaximizedImage())
        return;

    const int lowerTop = p.imageArea.bottom;
    p.PlaceSecondImageUnderBox();
    p.Place(Pane::Statistics, {0, lowerTop, p.right / 2, p.bottom});
    p.PlaceResults({p.right / 2, lowerTop, p.right, p.bottom}, true);
    // This is reached with `imageMaximized` set when `PlaceMaximizedImage` declined. The lower
    // panes are then placed and the upper ones stay hidden.
    if (p.imageMaximized)
        return;

    const int programTop = p.readOutArea.bottom + 250;
    p.Place(Pane::Control, {column, 0, p.right, p.band});
    p.Place(Pane::ReadOut, p.readOutArea);
    p.Place(Pane::Measure, {0, p.readOutArea.bottom, column, programTop});
    p.Place(Pane::Program, {0, programTop, column, lowerTop});
    p.PlaceImage(p.ImageRect());
}

void LayoutLensBarOnly(Plan& p) {
    LayoutLensBar(p, p.bottom, p.ReadOutHeight());
}

void LayoutWideBarMode2(Plan& p) {
    // `laserReadOut` converts to 0 or 1, the number of extra read-out lines. The 150 pixels kept
    // free below the image are for the results.
    LayoutLensBar(p, p.bottom - 150, p.ReadOutHeight(p.laserReadOut));
}

// The program list begins below the lights, which share its column. The results are asked for on
// whatever page is open, while `LayoutWideBarMode3` adds only the measure page to those on which
// `PlaceResults` shows them anyway.
void LayoutWideBarMode1(Plan& p) {
    p.LeavePicturePages();
    LayoutWideWithoutBars(p, {kColumn, p.ReadOutHeight(p.laserReadOut)}, p.band + p.LightsHeight(),
                          true);
}

void LayoutWideBarMode3(Plan& p) {
    p.LeavePicturePages();
    LayoutWideWithoutBars(p, {ColumnWidth(p), 140}, p.band, p.On(Page::Measure));
}

}  // namespace kep::layout
