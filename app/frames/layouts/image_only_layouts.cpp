// Layouts for a machine that mainly looks at images: the live image dominates the window.
#include "app/frames/layouts/layouts.h"

namespace kep::layout {
namespace {

// The image is placed without `MayPlaceImage`, so a windowless or offline camera gets a rectangle
// here as well.
void PlaceSmallImages(Plan& p, int column) {
    const bool comparisonPage = p.On(Page::Comparison);
    if (!p.CameraHasOwnWindow()) {
        const Rect rect = comparisonPage
                              ? p.compareBox
                              : Rect{column, p.band + 1, p.right, p.bottom - p.DrawingBarHeight()};
        p.Place(Pane::Image, p.Comparing() ? UpperHalf(p.Client()) : rect, !p.On(Page::Render3D));
        // The size reported is that of `imageArea`, which `SetImageArea` has already set to the
        // compare box on the comparison page.
        p.SizeImage(p.imageArea.GetSize());
    }
    if (p.On(Page::Render3D)) {
        p.Place(Pane::Graphics, {column, p.band, p.right, p.bottom});
        p.SizeImage(p.imageArea.GetSize());
    }
    if (p.Comparing())
        p.Place(Pane::SecondImage, LowerHalf(p.Client()));
    else if (comparisonPage)
        p.PlaceSecondImageUnderBox();
}

// The image area is set before the maximized image is tried, and the strips and panels only after
// that has declined. Special mode is handled in here too, by dropping the tabs and panels and
// giving the program list their column on the measure page.
void LayoutType10Small(Plan& p) {
    const int column = p.roomyStrips ? 190 : 171;
    p.SetImageArea({column, p.band, p.right, p.bottom});
    p.SetRender3D();
    if (p.largeScreen)
        p.LeaveProgramPageIfWindowless();
    if (p.PlaceMaximizedImage()) {
        // The comparison page counts as an image page, so `PlaceMaximizedImage` may have shown the
        // image there. This takes it back.
        if (p.On(Page::Comparison))
            p.Hide(Pane::Image);
        return;
    }

    const bool comparisonPage = p.On(Page::Comparison);
    const bool panels = !comparisonPage && !p.Comparing() && !p.specialMode;
    const bool readOut = !p.hideReadOut && !p.On(Page::Render3D);
    // Without the read-out the tool panel moves up into its place: with a band of 35 it begins at
    // 35 instead of 140.
    const int panelTop = readOut ? p.band + 105 : p.band;
    p.PlaceStrips(p.specialMode ? column : p.TabsWidth(), !p.Comparing());
    if (p.specialMode)
        p.Hide(Pane::Tabs);
    p.Place(Pane::ReadOut, {0, p.band, column, panelTop}, panels && readOut);
    p.Place(Pane::ToolPanel, {0, panelTop, column, p.bottom}, panels);
    PlaceSmallImages(p, column);
    p.Place(Pane::Program,
            // Beside the compare box, under the strip with the run controls.
            comparisonPage ? Rect{p.compareBox.right, p.band + 1, p.right, p.bottom}
                           : Rect{0, 0, column, p.bottom},
            (comparisonPage || (p.On(Page::Measure) && p.specialMode)) && !p.Comparing());
    p.Place(Pane::DrawingBar, {0, p.bottom - kDrawingBarHeight, p.right, p.bottom},
            p.drawingBar && !comparisonPage && !p.Comparing());
}

// Neither the page nor the image mode changes this arrangement. `imageArea` is not set, so
// `Finish` hands back the one left by the last arrangement.
void LayoutType10Compact(Plan& p) {
    p.readOutArea = {0, 0, kNarrowColumn, p.ReadOutHeight()};
    p.Place(Pane::ReadOut, p.readOutArea);
    p.Place(Pane::Program, {0, p.readOutArea.bottom, kNarrowColumn, p.bottom});
    p.Place(Pane::Control, {kNarrowColumn, 0, p.right, p.band});
    p.Place(Pane::Image, {kNarrowColumn, p.band, p.right, p.bottom});
}

// On a desktop 1024 wide with a camera type below 10, the height comes from `imageAreaHeight` and
// the page plays no part. Elsewhere the image reaches the bottom on the image page and leaves
// `kLowerBand` free on others.
int LargeImageBottom(const Plan& p) {
    if (p.desktopWidth == 1024 && p.camera.type < 10)
        return p.imageAreaHeight <= kVideoFrame.height ? p.band + p.imageAreaHeight
                                                       : p.bottom - 150;
    return p.On(Page::Image) ? p.bottom : p.bottom - kLowerBand;
}

// The lighting strip keeps its room on pages that do not show it, so the measure pane and the
// program list below it do not shift when the page changes.
void PlaceLargeColumn(Plan& p) {
    const int end = p.imageArea.left - 1;
    const bool lighting = p.IsLargeClass() && p.lightType > 0;
    const int top = p.readOutArea.bottom + (lighting ? kLightingHeight : 0);
    const int split = p.ColumnSplit(top);
    const bool shown = !p.On(Page::Image, Page::Comparison);
    p.Place(Pane::ReadOut, {0, p.band, end, p.readOutArea.bottom}, shown);
    p.Place(Pane::Lighting, {0, p.readOutArea.bottom, kNarrowColumn, top},
            lighting && p.On(Page::Measure, Page::Result, Page::Report));
    p.Place(Pane::Measure, {0, top, end, split}, shown);
    p.Place(Pane::Program,
            p.On(Page::Comparison) ? Rect{p.compareBox.right, p.band + 1, p.right, p.bottom}
                                   : Rect{0, split, end, p.bottom - 5},
            !p.On(Page::Image) && !p.Comparing());
}

// The image and read-out areas must be set before the column is placed, as its edges are taken
// from them.
void LayoutType10Large(Plan& p) {
    p.SetImageArea({kNarrowColumn, p.band, p.right, LargeImageBottom(p)});
    p.KeepGraphicsMaximizedIf(p.On(Page::Measure, Page::Result));
    p.SetReadOut(kNarrowColumn, p.ReadOutHeight());
    if (p.PlaceMaximizedImage())
        return;

    const Rect& image = p.imageArea;
    const bool imagePage = p.On(Page::Image);
    p.PlaceStrips(p.TabsWidth());
    PlaceLargeColumn(p);
    p.PlaceImage(imagePage ? Rect{0, image.top, p.right, p.bottom - p.DrawingBarHeight()}
                           : p.ImageRect());
    // Passing true hides the image under the CAD drawing even while the overlay is active. It must
    // follow `PlaceImage`, because an image pane without a rectangle is left alone.
    p.HideImageUnderCad(true);
    p.PlaceShowView(imagePage ? FromLeftEdge(image) : image, false);
    p.Place(Pane::Cad, Rect::At(image.TopLeft(), p.camera.image),
            !p.CameraIsWindowless() && p.offline && p.On(Page::Comparison));
    p.PlaceSecondImageUnderBox();

    // The tool panel and the graphics share the space under the image on the measure page, split
    // 375 pixels from its left edge. The results can use the full width because they are shown
    // only on the result page.
    const int panelEnd = image.left + 375;
    const Rect whole{image.left, image.top, p.right, p.bottom};
    p.PlaceToolPanel(p.UnderImage(image.left, panelEnd));
    p.Place(Pane::Results, p.UnderImage(image.left, p.right),
            p.On(Page::Result) && !p.graphicsMaximized);
    p.Place(Pane::Graphics, p.graphicsMaximized ? whole : p.UnderImage(panelEnd, p.right),
            p.On(Page::Measure));
    p.Place(Pane::Laser, image, p.On(Page::Laser));
    p.Place(Pane::Report, whole, p.On(Page::Report) && !p.offline);
    p.Place(Pane::DrawingBar, {0, p.bottom - kDrawingBarHeight, p.right, p.bottom},
            imagePage && p.drawingBar);
}

}  // namespace

// The compare box comes first because `SetImageArea` and `PlaceSecondImageUnderBox` read it. The
// small model is tested before special mode, which its own layout deals with.
void LayoutType10(Plan& p) {
    p.compareBox = p.ProportionalBox();
    if (p.Machine().IsSmallImageOnly())
        LayoutType10Small(p);
    else if (p.specialMode)
        LayoutType10Compact(p);
    else
        LayoutType10Large(p);
}

}  // namespace kep::layout
