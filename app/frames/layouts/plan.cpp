/*
 * Holds the working state of one arrangement and the placing steps that the layouts share. A
 * `Plan` starts as a copy of the situation; a layout first settles the page, the compare box and
 * the image and read-out areas, and the placing methods then read these and write pane entries
 * into `m_result`. Areas must therefore be set before the panes that depend on them. A later
 * placement of the same pane replaces the earlier one, and a pane that is never placed ends up
 * hidden. `Finish` adds the areas and the page to the result.
 */
#include "app/frames/layouts/plan.h"

#include <algorithm>

namespace kep::layout {
namespace {

constexpr double kUsualAspect = 0.75;

}  // namespace

// The base is initialised first, so the members can be worked out from the copied situation.
// `aspect` is height over width, taken from the source only for cameras of a self-drawing kind.
Plan::Plan(const Situation& situation)
    : Situation{situation},
      right{client.width},
      bottom{client.height},
      band{roomyStrips ? 40 : 35},
      aspect{source.kind >= kFirstSelfDrawingKind ? SourceAspect() : kUsualAspect} {}

// The page and the maximized state go back too, because a layout may have changed them.
Arrangement Plan::Finish() const {
    Arrangement result = m_result;
    result.imageArea = imageArea;
    result.readOutArea = readOutArea;
    result.page = page;
    result.graphicsMaximized = graphicsMaximized;
    return result;
}

bool Plan::HasLeftColumn() const {
    return HasProgramList() && !On(Page::Comparison);
}

bool Plan::HasProgramList() const {
    return !On(Page::Image, Page::Report, Page::Render3D, Page::BestFit) && !Comparing();
}

// The quad light panel takes precedence over `lightType` when both are set.
int Plan::LightsHeight() const {
    return quadLightPanel ? kQuadLightHeight : lightType >= 1 ? kLightingHeight : 0;
}

// Three axes with one extra line give index 3 - 2 + 1 = 2, so 205. Axes are clamped to 2 to 4, but
// `extraLines` is not: with four axes it may be at most 1.
int Plan::ReadOutHeight(int extraLines) const {
    constexpr int kHeights[] = {140, 180, 205, 230};
    return kHeights[std::clamp(axes, 2, 4) - 2 + extraLines];
}

// The laser row is added after the cap, so it is never cut off. With four axes, a laser and `most`
// 180, the result is 180 + (230 - 205) = 205.
int Plan::CappedReadOutHeight(int most) const {
    const int laserRow = laserReadOut ? ReadOutHeight(1) - ReadOutHeight() : 0;
    return std::min(ReadOutHeight(), most) + laserRow;
}

Size Plan::RaisedImage() const {
    return {std::max(source.image.width, kLeastImage.width),
            std::max(source.image.height, kLeastImage.height)};
}

// A width of zero would divide by zero, and an unusual shape would distort the layout. 1280 x 1024
// gives 0.8 and is kept; 1200 x 1600 gives 1.33 and falls back to 0.75.
double Plan::SourceAspect() const {
    if (source.image.width <= 0)
        return kUsualAspect;
    const double ratio = static_cast<double>(source.image.height) / source.image.width;
    return ratio >= 0.25 && ratio <= 1.0 ? ratio : kUsualAspect;
}

// The upper pane gets half the remaining height, but at most 300: from 200 down to 1000 the split
// is at 500, down to 600 it is at 400.
int Plan::ColumnSplit(int top) const {
    return top + std::min((bottom - top) / 2, 300);
}

// `compareBox` must already be set when this is called on the comparison page.
void Plan::SetImageArea(Rect area) {
    imageArea = On(Page::Comparison) ? compareBox : area;
}

Rect Plan::VideoArea(bool withMargin, int height) const {
    const int width =
        std::min(RaisedImage().width, kVideoFrame.width) + (withMargin ? kImageMargin : 0);
    return {right - width, band, right, band + height + DrawingBarHeight()};
}

Rect Plan::BoxAround(Size image) const {
    // A camera as large as the screen scrolls in the box, which leaves room for the panes beside
    // it and under it.
    const int width = std::max(image.width + 6, kLeastImage.width);
    // With a band of 35 and no drawing bar height, an image 480 high asks for a bottom of 520. A
    // client 800 high allows up to 600 and grants it; one 600 high cuts it to 450.
    const int height = image.height + 5 + DrawingBarHeight();
    return {0, band + 1, std::min(width, right - kLeastPaneWidth),
            std::min(band + height, bottom - bottom / 4)};
}

// A camera that scrolls at full size takes the box down to the window's bottom, which leaves no
// height for a second image under it.
Rect Plan::ScrollingBoxAround(Size image) const {
    Rect box = BoxAround(image);
    if (camera.scrollsFullSize)
        box.bottom = bottom;
    return box;
}

void Plan::LeaveProgramPageIfWindowless() {
    if (On(Page::Program) && CameraIsWindowless() && liveSource)
        page = Page::Measure;
}

// The picture would cover the panes beside it, and the operator could not turn away from it. The
// page comes from editing, or from start-up, which restores the comparison and image pages.
void Plan::LeavePicturePages() {
    if (On(Page::Image, Page::Comparison))
        page = Page::Measure;
}

void Plan::Place(Pane pane, Rect rect, bool shown) {
    m_result[pane] = {rect, shown};
}

void Plan::SizeImage(Size size, bool resetZoom) {
    m_result.imageViewSize = size;
    m_result.resetZoom = resetZoom;
}

// True means that the image is dealt with and the layout should place nothing more around it. The
// control strip is placed even when the image pane itself is left alone.
bool Plan::PlaceMaximizedImage(bool keepAspect, bool alsoHideForCad) {
    if (!ImageFillsWindow())
        return false;
    Place(Pane::Control, {0, 0, right, band});
    if (CameraIsWindowless() || offline) {
        // Two empty values leave the pane as it is on the screen. Not writing the entry would hide
        // it instead.
        m_result[Pane::Image] = {std::nullopt, std::nullopt};
        return true;
    }
    const Rect rect{0, band, right, keepAspect ? std::min(band + HeightAt(right), bottom) : bottom};
    const bool underCad = CadOverlay() && (alsoHideForCad || !CameraDrawsItself());
    Place(Pane::Image, rect, IsImagePage() && !underCad);
    SizeImage(rect.GetSize());
    return true;
}

void Plan::PlaceStrips(int split, bool shown) {
    Place(Pane::Tabs, {0, 0, split, band}, shown);
    Place(Pane::Control, {split, 0, right, band}, shown);
}

void Plan::PlaceLights(int left, int top, int end) {
    if (HasLighting())
        Place(Pane::Lighting, {left, top, end, top + kLightingHeight}, HasLeftColumn());
    if (HasQuadLight())
        Place(Pane::QuadLight, {left, top, end, top + kQuadLightHeight}, HasLeftColumn());
}

// The image and read-out areas must be set first, as they bound the column. On the comparison page
// the program list moves to the right of the compare box.
void Plan::PlaceLeftColumn(int lightingEnd, int quadLightEnd) {
    PlaceLights(0, readOutArea.bottom, quadLightPanel ? quadLightEnd : lightingEnd);
    const int top = readOutArea.bottom + (Machine().HasLights() ? LightsHeight() : 0);
    const int split = ColumnSplit(top);
    Place(Pane::Measure, {0, top, imageArea.left - 1, split}, HasLeftColumn());
    Place(Pane::Program,
          On(Page::Comparison) ? Rect{compareBox.right, band + 1, right, bottom}
                               : Rect{0, split, imageArea.left - 1, bottom - 5},
          HasProgramList());
}

// With the quad light panel the pad stands beside the read-out and takes its height. Otherwise it
// goes under the read-out, in line with the lighting strip.
void Plan::PlaceJogPadAtImage() {
    const int top = quadLightPanel ? readOutArea.top : readOutArea.bottom;
    const int end = quadLightPanel ? readOutArea.bottom : top + kLightingHeight;
    Place(Pane::JogPad, {imageArea.left - kJogPadWidth, top, imageArea.left - 1, end},
          HasLeftColumn());
}

// A false answer can come with a changed result: for a windowless or offline camera the pane is
// marked to stay as it is. Callers must not place the image after it.
bool Plan::MayPlaceImage() {
    if (CameraHasOwnWindow())
        return false;
    if (CameraIsWindowless() || offline) {
        m_result[Pane::Image] = {std::nullopt, std::nullopt};
        return false;
    }
    return true;
}

bool Plan::IsImagePage() const {
    return On(Page::Measure, Page::Result, Page::Image, Page::Program, Page::Comparison);
}

Rect Plan::ImageRect() const {
    if (On(Page::Comparison))
        return Comparing() ? Client() : compareBox;
    return On(Page::Image) ? BelowBand() : imageArea;
}

Rect Plan::WideImageRect() const {
    return CadOverlay() && On(Page::Image) ? FromLeftEdge(imageArea) : ImageRect();
}

void Plan::PlaceImage(Rect rect, bool alsoShown) {
    if (!MayPlaceImage())
        return;
    Place(Pane::Image, Comparing() ? UpperHalf(rect) : rect,
          IsImagePage() || alsoShown || (CadOverlay() && CameraDrawsItself()));
    // While comparing or on the comparison page, no new view size is reported, so the camera and
    // the engine are not told to follow the smaller rectangle.
    if (!Comparing() && !On(Page::Comparison))
        SizeImage(rect.GetSize());
    HideImageUnderCad();
}

void Plan::HideImageUnderCad(bool evenWithOverlay) {
    // Without this test, a pane that `MayPlaceImage` marked to stay as it is would be hidden.
    const bool placed = m_result[Pane::Image].rect.has_value();
    if (placed && CadOverlay() && !CameraDrawsItself() && (evenWithOverlay || !overlayActive))
        Hide(Pane::Image);
}

// While comparing, the lower half is used, matching the upper half that `PlaceImage` gives the
// first image. The argument counts only on the comparison page when not comparing.
void Plan::PlaceSecondImage(Rect onComparisonPage) {
    Rect rect = On(Page::Image) ? FromLeftEdge(imageArea) : imageArea;
    if (On(Page::Comparison))
        rect = Comparing() ? Client() : onComparisonPage;
    Place(Pane::SecondImage, Comparing() ? LowerHalf(rect) : rect,
          Comparing() || On(Page::Comparison));
}

void Plan::PlaceSecondImageUnderBox() {
    PlaceSecondImage({0, compareBox.bottom, compareBox.right, bottom});
}

void Plan::PlaceShowView(Rect area, bool keepAspect) {
    if (!CameraHasOwnWindow())
        return;
    // An image of 1280 x 960 in an area 800 wide becomes 600 high. Multiplying before dividing
    // keeps the integer result from losing the fraction too early, and a width of zero leaves the
    // area unchanged.
    if (keepAspect && camera.image.width > 0)
        area.bottom = area.top + camera.image.height * area.Width() / camera.image.width;
    Place(Pane::Show, area, IsImagePage() && !On(Page::Comparison));
}

Rect Plan::CadRect() const {
    if (On(Page::BestFit))
        return BelowBand();
    return Rect::At({On(Page::Image) ? 0 : imageArea.left, imageArea.top}, camera.image);
}

// Offline, a camera that has a window shows the drawing even without the CAD overlay.
bool Plan::ShowsCad() const {
    return (CadOverlay() || (offline && !CameraIsWindowless())) && !On(Page::Report);
}

// The drawing keeps the camera's own size and follows the image offset, with the margin added only
// on the measure and result pages. The best-fit page uses the whole area, so nothing is shifted
// there.
void Plan::PlaceCad(int margin) {
    const Point shift = imageOffset + Point{On(Page::Measure, Page::Result) ? margin : 0, 0};
    Place(Pane::Cad, On(Page::BestFit) ? CadRect() : CadRect().Moved(shift),
          ShowsCad() && !overlayActive && !CameraDrawsItself());
}

void Plan::PlaceOverlaysAndPages(int cadMargin) {
    PlaceShowView(On(Page::Image) ? FromLeftEdge(imageArea) : imageArea);
    PlaceCad(cadMargin);
    Place(Pane::BestFit, BelowBand(), On(Page::BestFit));
    Place(Pane::RenderPanel, {0, imageArea.top, kRenderPanelWidth, bottom}, On(Page::Render3D));
    Place(Pane::Laser, imageArea, On(Page::Laser));
    Place(Pane::Report, BelowBand(), On(Page::Report) && !offline);
}

// Maximized graphics need this room, so the pane is then left unplaced. `PlaceResults` does the
// same.
void Plan::PlaceToolPanel(Rect rect) {
    if (!graphicsMaximized)
        Place(Pane::ToolPanel, rect, On(Page::Measure));
}

void Plan::PlaceResults(Rect rect, bool alsoShown) {
    if (!graphicsMaximized)
        Place(Pane::Results, rect,
              alsoShown || On(Page::Result, Page::Laser, Page::Statistics, Page::Probe));
}

// The probe and 3-D pages come before the maximized state, so their graphics keep the same place
// whether maximized or not.
Rect Plan::GraphicsRect(Rect own, int maximizedLeft) const {
    if (On(Page::Probe))
        return imageArea;
    if (On(Page::Render3D))
        return {kRenderPanelWidth, imageArea.top, right, bottom};
    return graphicsMaximized ? Rect{maximizedLeft, imageArea.top, right, bottom} : own;
}

// With a windowless camera the graphics pane is shown whatever the page, even on a model that
// offers no graphics.
void Plan::PlaceGraphicsOrCamera(Rect rect, bool onPage) {
    Place(Pane::Graphics, rect, CameraIsWindowless() || (onPage && offersGraphics));
}

}  // namespace kep::layout
