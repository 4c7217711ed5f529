/*
 * Keeps the zoom of the camera image and measures its brightness. The zoom commands change the
 * step and factor in the settings and then have the views refreshed, while the area sizes are
 * worked out from that factor whenever they are asked for. Brightness is read from a newly snapped
 * frame.
 */
#include "app/frames/image_area.h"

#include <algorithm>
#include <array>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

// Must stay in falling order: zooming in lowers the index, and PresentZoomStep takes the first
// factor that is small enough. An entry added before 1.0 shifts kFullSizeZoom, which the assertion
// below catches.
constexpr std::array kZoomSteps{10.0, 9.0,  8.0, 7.0,  6.0, 5.0,  4.0,  3.0,  2.0, 1.5,
                                1.0,  0.75, 0.5, 0.33, 0.2, 0.16, 0.14, 0.12, 0.1};
constexpr int kLastZoomStep = kZoomSteps.size() - 1;
static_assert(kZoomSteps[kFullSizeZoom] == 1.0);

constexpr Size kLeastArea{640, 480};

void ShowZoom() {
    App().Document().SendViewMessage(&ImageViewRole::OnRefreshLayout);
    App().Document().UpdateAllViews(Hint::Display);
}

// Steps beyond either end stop there, so zooming in at 10.0 stays at 10.0. Index and factor are
// set together to keep them in agreement.
void ZoomToStep(int step) {
    CSystemSettings& settings = App().Settings();
    settings.imageZoomIndex = std::clamp(step, 0, kLastZoomStep);
    settings.imageZoom = kZoomSteps[settings.imageZoomIndex];
    ShowZoom();
}

/// A fitted image counts as the first step that is no larger; one smaller than every step counts as
/// one past the last, so that Zoom In goes to the smallest.
int PresentZoomStep() {
    const CSystemSettings& settings = App().Settings();
    if (settings.imageZoomIndex != kZoomToFit)
        return settings.imageZoomIndex;
    // A fitted factor of 0.6 gives step 12 (0.5), from which Zoom In goes to 0.75 and Zoom Out to
    // 0.33.
    const auto step = std::ranges::find_if(
        kZoomSteps, [&](double factor) { return factor <= settings.imageZoom; });
    return static_cast<int>(step - kZoomSteps.begin());
}

// The division drops the remainder: a sum of 509 gives 101.
int MeanOfFive(const CVision& camera, const std::array<Point, 5>& points) {
    int sum = 0;
    for (const Point p : points)
        sum += camera.GetPixel(p.x, p.y);
    return sum / 5;
}

}  // namespace

// Never less than 640: a picture 1000 wide at zoom 0.5 comes to 500 and is reported as 640.
int ImageArea::GetImageAreaWidth() const {
    return std::max(Truncate(App().Camera().GetImageWidth() * App().Settings().imageZoom),
                    kLeastArea.width);
}

int ImageArea::GetImageAreaHeight() const {
    return std::max(Truncate(App().Camera().GetImageHeight() * App().Settings().imageZoom),
                    kLeastArea.height);
}

void ImageArea::OnZoom11() {
    App().Settings().previousImageZoom = 1.0;
    ZoomToStep(kFullSizeZoom);
}

// Marks the zoom as fitted but leaves the factor as it was; no factor is worked out here.
void ImageArea::OnZoomFit() {
    App().Settings().imageZoomIndex = kZoomToFit;
    ShowZoom();
}

void ImageArea::OnZoomIn() {
    ZoomToStep(PresentZoomStep() - 1);
}

void ImageArea::OnZoomOut() {
    ZoomToStep(PresentZoomStep() + 1);
}

void ImageArea::OnRender3D() {
    if (App().Settings().render3D)
        App().Document().SendViewMessage(&PartGraphicsRole::RenderStillImage);
}

// Off returns before the camera is touched. The other samples snap a frame first, so that the
// pixels belong to the present picture.
int ImageArea::GetImageBrightness(BrightnessSample sample) const {
    constexpr int kReach = 5;
    if (sample == BrightnessSample::Off)
        return 0;
    CVision& camera = App().Camera();
    camera.Snap();
    const auto [w, h] = camera.GetImageSize();
    const Point center{w / 2, h / 2};

    switch (sample) {
    case BrightnessSample::AtTool: {
        const Point tool = App().Engine().GetToolPos();
        return camera.GetPixel(tool.x, tool.y);
    }
    case BrightnessSample::AroundCenter:
        // A small cross: for 640 by 480 the center (320, 240) and the points 5 pixels to its left,
        // right, top and bottom.
        return MeanOfFive(camera, {center, center - Point{kReach, 0}, center + Point{kReach, 0},
                                   center - Point{0, kReach}, center + Point{0, kReach}});
    case BrightnessSample::Quarters:
        // Spread over the picture: for 640 by 480 the center and (160, 120), (480, 120), (160,
        // 360) and (480, 360).
        return MeanOfFive(camera, {center, Point{w / 4, h / 4}, Point{3 * w / 4, h / 4},
                                   Point{w / 4, 3 * h / 4}, Point{3 * w / 4, 3 * h / 4}});
    default: return camera.GetPixel(center.x, center.y);
    }
}

}  // namespace kep
