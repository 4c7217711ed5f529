/*
 * Works out where a drawing lies in the view, from its bounds, the camera and the view size.
 * CadGeometry does this once; the methods then map points and sizes, and the view changes only pan
 * as it scrolls.
 */
#include "app/cad/cad_view_geometry.h"

#include <algorithm>
#include <cmath>

#include "app/graphics/drawers/feature_drawer.h"

namespace kep {
namespace {

constexpr double kLeastSpan = 0.00001;

}  // namespace

std::array<double, 2> CadViewGeometry::PixelOf(double x, double y) const {
    const std::array<double, 2> offsets = Offsets();
    return {view.width / 2 + (x + offsets[0]) * pixelsPerUnit[0],
            view.height / 2 - (y + offsets[1]) * pixelsPerUnit[1]};
}

std::array<double, 2> CadViewGeometry::Offsets() const {
    // The signs of the pan differ because drawing Y points up while the vertical bar counts
    // downwards.
    return {-centre[0] - pan[0], -centre[1] + pan[1]};
}

Size CadViewGeometry::DrawingPixels() const {
    return {static_cast<int>(span[0] / pixel[0]), static_cast<int>(span[1] / pixel[1])};
}

std::optional<CadViewGeometry> CadGeometry(const DrawExtent& bounds, const CadViewInput& input) {
    CadViewGeometry g;
    g.span = {bounds.maxX - bounds.minX, bounds.maxY - bounds.minY};
    if (std::abs(g.span[0]) < kLeastSpan || std::abs(g.span[1]) < kLeastSpan || input.pixelX <= 0 ||
        input.pixelY <= 0 || input.camera.width <= 0 || input.camera.height <= 0)
        return std::nullopt;
    g.pixel = {input.pixelX, input.pixelY};
    g.view = {std::max(input.view.width, 1), std::max(input.view.height, 1)};
    g.centre = {(bounds.minX + bounds.maxX) / 2, (bounds.minY + bounds.maxY) / 2};
    // With a camera 640 wide, a view 800 wide, pixels of 0.001 and a centre at 2, X is 2 - 0.08 =
    // 1.92.
    g.stageOrigin = {(input.camera.width - g.view.width) * input.pixelX * 0.5 + g.centre[0],
                     g.centre[1] - (input.camera.height - g.view.height) * input.pixelY * 0.5};
    // The larger ratio makes the picture cover the view: 800 by 480 over a camera of 640 by 480
    // gives 1.25.
    g.scale = input.overlay ? std::max(static_cast<double>(g.view.width) / input.camera.width,
                                       static_cast<double>(g.view.height) / input.camera.height)
                            : 1.0;
    const double zoom = input.overlay ? input.zoom : 1.0;
    // Each axis by its own pixel size, so that the drawing keeps to a camera whose pixels are not
    // square.
    g.pixelsPerUnit = {g.scale * zoom / input.pixelX, g.scale * zoom / input.pixelY};
    return g;
}

}  // namespace kep
