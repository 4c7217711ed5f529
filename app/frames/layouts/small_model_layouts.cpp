// Layouts for the small models, which measure from picked points: a narrow column with the
// read-out and the tool panel, the image, and the results.
#include <algorithm>

#include "app/frames/layouts/layouts.h"

namespace kep::layout {
namespace {

constexpr int kResultStripHeight = 120;

// The wider column serves a large read-out where the strips are not roomy; with roomy strips the
// column stays at 190 whatever the read-out's size.
int ColumnWidth(const Plan& p) {
    return !p.roomyStrips && p.largeReadOut ? kNarrowColumn : 190;
}

int StripSplit(const Plan& p) {
    return p.roomyStrips ? 380 : kNarrowColumn;
}

void PlaceColumn(Plan& p, int top, int width, bool shown) {
    constexpr int kReadOutHeights[] = {105, 135, 175};
    // The two flags add up to the index: two axes without the large read-out give 105 pixels,
    // three axes with it give 175. The tool panel takes what is left down to the window's bottom.
    const int panelTop = top + kReadOutHeights[(p.axes > 2) + p.largeReadOut];
    p.Place(Pane::ReadOut, {0, top, width, panelTop}, shown);
    p.Place(Pane::ToolPanel, {0, panelTop, width, p.bottom}, shown);
}

bool ShowsColumn(const Plan& p) {
    return p.On(Page::Measure, Page::Image, Page::Comparison) && !p.Comparing();
}

/// Under a CAD overlay the image keeps its own size, in the middle of its area.
void PlaceImageAndOverlays(Plan& p, bool centreUnderCad) {
    if (!p.CameraHasOwnWindow()) {
        const Rect& area = p.imageArea;
        const Size image = p.camera.image;
        // Half the spare room goes on either side: an area of 700 by 500 around a 640 by 480 image
        // gives 30 and 10. An image larger than its area gives negative margins and sticks out
        // evenly.
        const Point margin{(area.Width() - image.width) / 2, (area.Height() - image.height) / 2};
        p.Place(Pane::Image,
                centreUnderCad && p.CadOverlay() ? Rect::At(area.TopLeft() + margin, image) : area);
        p.SizeImage(area.GetSize());
    }
    p.PlaceShowView({kRenderPanelWidth, p.band + 1, p.right, p.bottom});
    p.PlaceCad();
}

/// Within the room below the strips, whatever the camera's shape: what lies past the window's
/// edge, the drawing bar with it, could not be reached.
Rect StandardImageRect(const Plan& p, int column) {
    const bool aboveResults = p.On(Page::Measure) && p.resultStrip;
    const Rect room{column, p.band + 1, p.right,
                    p.bottom - (aboveResults ? kResultStripHeight : 0)};
    Rect r = room;
    if (p.On(Page::Image))
        return Rect{0, r.top, r.right, r.top + p.HeightAt(r.right)}.Intersected(FromLeftEdge(room));
    // Kinds from 100 to 199 are shaped by the aspect below; the others fill the room.
    if (!p.CameraDrawsItself() || p.camera.kind >= 2 * kFirstSelfDrawingKind)
        return r;

    // With results below and no scaling by the view, the height decides: a room of 900 by 540 at
    // 0.75 gives a width of 720. A camera scaled by the view takes its height from the width
    // instead.
    const bool byWidth =
        p.camera.scaledByView || (!aboveResults && r.Height() <= r.Width() * p.aspect);
    if (byWidth)
        r.bottom = r.top + p.HeightAt(r.Width());
    else
        r.right = r.left + p.WidthAt(r.Height());
    return r.Intersected(room);
}

Rect WideImageArea(const Plan& p, int column) {
    // Holding the right edge here leaves the panes beside the image their least width. From a
    // column of 190, a height of 900 at 0.75 asks for a right edge of 1390; in a window 1600 wide
    // it stops at 1300.
    const int widest = p.right - kLeastPaneWidth;
    Rect r{column, p.band, p.right, p.bottom};
    if (p.On(Page::Measure)) {
        r.right = std::min(column + p.WidthAt(r.Height()), widest);
    } else if (p.On(Page::Comparison)) {
        r.bottom -= p.resultStrip ? 150 : 0;
        r.right = p.camera.scrollsFullSize ? p.right - r.Width() / 4
                                           : std::min(column + p.WidthAt(r.Height()), widest);
    } else if (p.camera.type > kFirstCaptureType) {
        r.bottom = r.top + p.HeightAt(r.Width());
    }
    if (p.camera.scrollsFullSize)
        r.bottom = p.bottom;
    r.bottom = std::min(r.bottom, p.bottom);
    return r;
}

}  // namespace

void LayoutSmallModel(Plan& p) {
    p.aspect = p.SourceAspect();
    p.LeaveProgramPageIfWindowless();
    p.compareBox = p.ProportionalBox();
    p.compareBox.bottom = p.compareBox.top + p.HeightAt(p.compareBox.Width());
    if (p.source.type < kFirstCaptureType)
        p.compareBox = p.BoxAround(p.source.image);

    int column = ColumnWidth(p);
    int split = StripSplit(p);
    Rect area{p.On(Page::Measure) ? column : 0, p.band, p.right, 0};
    area.bottom = area.top + p.HeightAt(area.Width());
    const bool results = p.On(Page::Measure) && p.resultStrip;
    // To make room for the results the image loses 120 in height, narrows to its shape and keeps
    // its right edge, while the column and the strips' split grow up to it. With a right edge of
    // 1270, a column of 190 and 0.75, the area shrinks from 1080 by 810 to 920 by 690 and the
    // column becomes 349.
    if (results && p.camera.kind < 2 * kFirstSelfDrawingKind && p.camera.type > 0) {
        area.bottom -= kResultStripHeight;
        area.left = area.right - p.WidthAt(area.Height());
        column = split = area.left - 1;
    }
    p.SetImageArea(area);
    if (p.PlaceMaximizedImage(true))
        return;

    // Measured with the column as widened above. The results further down hang on this area's
    // bottom, so they are placed after it.
    if (!p.CameraHasOwnWindow())
        p.SetImageArea(StandardImageRect(p, column));
    p.PlaceStrips(split);
    PlaceColumn(p, p.band, column, p.On(Page::Measure));
    PlaceImageAndOverlays(p, true);
    p.Place(Pane::Results, {column, p.imageArea.bottom, p.right, p.bottom}, results);
    p.PlaceSecondImageUnderBox();
    p.Place(Pane::Program, {p.compareBox.right, p.band + 1, p.right, p.bottom},
            p.On(Page::Comparison));
}

void LayoutWideSmallModel(Plan& p) {
    p.aspect = p.SourceAspect();
    p.LeaveProgramPageIfWindowless();
    const int column = ColumnWidth(p);
    // Set directly rather than through SetImageArea, so the compare box does not replace it on the
    // comparison page.
    p.imageArea = WideImageArea(p, column);
    if (p.PlaceMaximizedImage(true))
        return;

    const Rect& image = p.imageArea;
    p.PlaceStrips(StripSplit(p));
    PlaceColumn(p, p.band, column, ShowsColumn(p));
    PlaceImageAndOverlays(p, true);
    if (p.On(Page::Measure))
        p.Place(Pane::Results, {image.right, image.top, p.right, p.bottom});
    if (p.On(Page::Comparison)) {
        const int secondTop = p.bottom - 250;
        p.Place(Pane::Results, {column, image.bottom, image.right, p.bottom}, p.resultStrip);
        p.Place(Pane::Program, {image.right, p.band + 1, p.right, secondTop});
        p.Place(Pane::SecondImage, {image.right, secondTop, p.right, p.bottom});
    }
}

void LayoutDualMonitorSmall(Plan& p) {
    p.LeaveProgramPageIfWindowless();
    const int middle = p.right / 2;
    const int column = ColumnWidth(p);
    // The results strip is as wide as the column and closes this half at the right. In a window
    // 2560 wide with a column of 190, the program list ends at 1090 with the strip and at 1280
    // without.
    const int end = p.resultStrip ? middle - column : middle;
    const int secondTop = p.bottom - 200;
    p.imageArea = {middle, 0, p.right, p.bottom};

    PlaceColumn(p, 0, column, ShowsColumn(p));
    p.Place(Pane::Control, {column, 0, middle - column, p.band}, !p.Comparing());
    // Under the strip with the run controls, which would be hidden behind it.
    p.Place(Pane::Program, {column, p.Comparing() ? 0 : p.band, end, secondTop});
    p.Place(Pane::SecondImage, {column, secondTop, end, p.bottom},
            p.Comparing() || p.On(Page::Comparison));
    p.Place(Pane::Results, {middle - column, 0, middle, p.bottom}, p.resultStrip);
    PlaceImageAndOverlays(p, false);
}

}  // namespace kep::layout
