// Layouts for the widest screens: the image is as high as the window allows, and the other panes
// share what is left of it. The pages that list beside the image split what is left into two
// columns, and those that list under it make the image lower, for a band.
#include <algorithm>

#include "app/frames/layouts/layouts.h"

namespace kep::layout {
namespace {

constexpr int kMeasureHeight = 250;  ///< on the measuring page, where the tool panel is as high
constexpr int kGraphicsHeight = 300;
constexpr int kSecondImageHeight = 270;
/// The lights' sliders with their fields beside them.
constexpr int kLightsLeastWidth = 260;

struct Variant {
    bool is1680;  ///< a fixed top band, and no regard for the camera's shape across the width
    int readOutHeight;
    int measureHeight;  ///< on every page but the measuring page
    bool resultsUnderLaser = true;
};

/// The read-out keeps the whole width left of the image only where nothing stands beside it;
/// elsewhere a wide camera would squeeze the second column to nothing. The report covers both
/// columns, so that the page tabs above it, as wide as the first column, stand as they stand on
/// the measuring page.
bool HasSecondColumn(const Plan& p) {
    return !p.On(Page::Measure, Page::Image, Page::Comparison, Page::Report);
}

bool HasBandUnderImage(const Plan& p, const Variant& variant) {
    return p.On(Page::Result, Page::Statistics, Page::Probe) ||
           (variant.resultsUnderLaser && p.On(Page::Laser));
}

int LargeReadOutHeight(const Plan& p) {
    return p.ReadOutHeight(p.laserReadOut && p.axes > 2);
}

void SetAreas(Plan& p, const Variant& variant) {
    const bool twoColumns = HasSecondColumn(p);
    const int imageBottom =
        p.bottom - p.DrawingBarHeight() - (HasBandUnderImage(p, variant) ? 200 : 0);
    // The lights and the jog pad stand atop the second column, and are not squeezed by a wide
    // picture: the first column then keeps the read-out's own width.
    const int secondColumn =
        p.LightsHeight() == 0 ? kLeastPaneWidth : kLightsLeastWidth + kJogPadWidth;
    const int leastLeft = !twoColumns ? kLeastPaneWidth
                          : p.LightsHeight() > 0
                              ? std::max(2 * kLeastPaneWidth, kColumn + secondColumn)
                              : 2 * kLeastPaneWidth;
    const int left = std::max(p.right - p.WidthAt(imageBottom - p.band) - kImageMargin, leastLeft);
    p.compareBox = {std::max(p.right - p.WidthAt(p.bottom), kLeastPaneWidth), p.band + 1, p.right,
                    p.bottom};
    p.SetImageArea({left, p.band, p.right, imageBottom});
    int column = twoColumns ? left / 2 - 5 : p.imageArea.left;
    if (twoColumns && p.LightsHeight() > 0)
        column = std::max(std::min(column, left - secondColumn), kLeastPaneWidth);
    // The result page's tool panel lies in the first column; the second gives way to it, down to
    // the room of the lights and the jog pad where they stand atop it.
    if (twoColumns && p.On(Page::Result))
        column = std::max(column, std::min(kToolPanelColumn, left - secondColumn));
    p.SetReadOut(std::max(column, kLeastPaneWidth), variant.readOutHeight);
    p.KeepGraphicsMaximizedIf(p.On(Page::Measure) || (variant.is1680 && p.On(Page::Result)));
}

void PlaceFirstColumn(Plan& p, const Variant& variant) {
    const int column = p.readOutArea.right;
    const int top = p.readOutArea.bottom;
    const bool measuring = p.On(Page::Measure);
    const int measureEnd = top + (measuring ? kMeasureHeight : variant.measureHeight);
    const int panelTop = measuring ? p.bottom - kMeasureHeight : measureEnd;
    p.Place(Pane::ReadOut, p.readOutArea, p.HasProgramList());
    p.Place(Pane::Measure, {0, top, column, measureEnd}, p.HasLeftColumn());
    p.Place(Pane::ToolPanel, {0, panelTop, column, p.bottom},
            p.On(Page::Measure, Page::Result) && (variant.is1680 || !p.graphicsMaximized));
    if (measuring)
        p.Place(Pane::Program, {0, measureEnd, column, panelTop});
    if (p.On(Page::Comparison)) {
        const int secondTop = p.bottom - kSecondImageHeight;
        p.Place(Pane::Program, {0, top, column, secondTop});
        p.PlaceSecondImage({0, secondTop, column, p.bottom});
    }
}

/// Empty but on the result page.
void PlaceSecondColumn(Plan& p, const Variant& variant, int top) {
    const int column = p.readOutArea.right;
    const int left = p.imageArea.left;
    const bool graphicsMoved = variant.is1680 && p.graphicsMaximized;
    p.PlaceGraphicsOrCamera(p.GraphicsRect({column, top, left, top + kGraphicsHeight}, left),
                            p.On(Page::Result, Page::Probe, Page::Render3D));
    if (!p.On(Page::Measure, Page::Comparison))
        p.Place(Pane::Program,
                {column, graphicsMoved ? top : top + kGraphicsHeight, left - 1, p.bottom},
                p.HasProgramList());
}

/// False when the image is maximised, and nothing else is to be placed.
bool PlaceCommon(Plan& p, const Variant& variant, int secondColumnLights) {
    if (variant.is1680)
        p.band = 40;
    SetAreas(p, variant);
    const bool keepAspect = !variant.is1680 && p.CameraDrawsItself();
    if (p.PlaceMaximizedImage(keepAspect))
        return false;

    const int column = p.readOutArea.right;
    if (variant.is1680)
        p.PlaceStrips(std::max(column, 400));
    else
        p.PlaceStrips(column > kLeastPaneWidth ? column : p.TabsWidth());
    PlaceFirstColumn(p, variant);
    PlaceSecondColumn(p, variant, p.band + secondColumnLights);

    Rect image = p.WideImageRect();
    if (keepAspect && p.On(Page::Image))
        image.bottom = std::min(image.top + p.HeightAt(image.Width()), image.bottom);
    p.PlaceImage(image);
    p.PlaceOverlaysAndPages();

    const int left = p.imageArea.left;
    const int statisticsEnd = left + kStatisticsWidth;
    p.PlaceResults(p.UnderImage(p.On(Page::Laser) ? left : statisticsEnd, p.right));
    p.Place(Pane::Statistics,
            p.On(Page::Statistics) ? p.imageArea : p.UnderImage(left, statisticsEnd),
            p.On(Page::Result, Page::Statistics, Page::Probe));
    return true;
}

void LayoutMid(Plan& p, bool is1680) {
    const Variant variant{is1680, p.CappedReadOutHeight(180), 350};
    if (!PlaceCommon(p, variant, p.quadLightPanel ? 0 : p.LightsHeight()))
        return;
    if (p.quadLightPanel)
        p.PlaceLights(0, p.readOutArea.bottom, p.imageArea.left);
    else
        p.PlaceLights(p.readOutArea.right, p.band, p.imageArea.left);
}

/// Under the read-out on the measuring page, and atop the second column on the others.
void PlaceLightsAndJogPad(Plan& p) {
    const bool measuring = p.On(Page::Measure);
    const Point corner =
        measuring ? Point{0, p.readOutArea.bottom} : Point{p.readOutArea.right, p.band};
    const int end = p.imageArea.left;
    const int jogPadLeft = end - kJogPadWidth;
    p.PlaceLights(corner.x, corner.y, p.quadLightPanel ? end : jogPadLeft);
    // Where there is no second column, the jog pad would lie over the read-out.
    if (p.lightType == 1 && jogPadLeft >= corner.x)
        p.Place(Pane::JogPad,
                {jogPadLeft, corner.y, measuring ? end - 1 : end, corner.y + kLightingHeight},
                p.HasLeftColumn());
}

}  // namespace

void LayoutWideMidRes78(Plan& p) {
    LayoutMid(p, false);
}

void LayoutWideMidRes6Cam(Plan& p) {
    LayoutMid(p, true);
}

void LayoutWideLargeRes78(Plan& p) {
    constexpr int kPanelHeight = 280;
    if (!PlaceCommon(p, {false, LargeReadOutHeight(p), kPanelHeight, false}, p.LightsHeight()))
        return;

    const Rect& image = p.imageArea;
    const int column = p.readOutArea.right;
    const int top = p.readOutArea.bottom;
    PlaceLightsAndJogPad(p);
    if (!p.On(Page::Result, Page::Laser))
        p.Hide(Pane::Measure);

    if (p.On(Page::Measure)) {
        const int lights = p.lightType == 1   ? kLightingHeight
                           : p.lightType == 2 ? kQuadLightHeight
                                              : kMeasureHeight;
        p.Place(Pane::Program, {0, top + lights, column, p.bottom - kMeasureHeight});
    } else if (p.On(Page::Laser)) {
        const int resultsTop = image.bottom - 200;
        p.Place(Pane::Program, {0, top + kPanelHeight, image.left - 1, p.bottom});
        p.Place(Pane::Laser, {image.left, image.top, image.right, resultsTop});
        p.PlaceResults({image.left, resultsTop, p.right, p.bottom});
    } else {
        const int settingsTop = p.bottom - kPanelHeight;
        p.Place(Pane::ToolPanel, {0, top + kPanelHeight, column, settingsTop}, p.On(Page::Result));
        p.Place(Pane::RunSettings, {0, settingsTop, column, p.bottom}, p.On(Page::Result));
        p.PlaceResults({image.left + kStatisticsWidth, image.bottom, p.right, p.bottom});
    }
}

void LayoutWideLargeRes6Cam(Plan& p) {
    const Variant variant{true, LargeReadOutHeight(p), 350, false};
    if (!PlaceCommon(p, variant, p.LightsHeight()))
        return;

    PlaceLightsAndJogPad(p);
    if (p.On(Page::Measure)) {
        p.Hide(Pane::JogPad);
        p.Hide(Pane::Lighting);
    } else if (p.On(Page::Laser)) {
        const int column = p.readOutArea.right;
        const int lowerTop = p.readOutArea.bottom + variant.measureHeight;
        p.Place(Pane::Program, {0, lowerTop, column, p.bottom});
        // Under the lights, which stand atop the second column.
        const int laserTop = p.imageArea.top + (p.Machine().HasLights() ? p.LightsHeight() : 0);
        p.Place(Pane::Laser, {column, laserTop, p.imageArea.right, lowerTop});
        p.PlaceResults({column, lowerTop, p.right, p.bottom});
    } else if (!p.On(Page::Result)) {
        p.Hide(Pane::Measure);
    }
}

}  // namespace kep::layout
