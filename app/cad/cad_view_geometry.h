// Where the CAD view puts a drawing: centred in the view at the camera's scale, so that a point of
// the drawing falls where the camera would show it with the stage at the drawing's centre.
// Lengths are inches; pixels count from the top left, their centres on whole numbers.
#pragma once

#include <array>
#include <optional>

#include "platform/drawing/rect.h"

namespace kep {

struct DrawExtent;

struct CadViewGeometry {
    Size view;
    std::array<double, 2> centre{};       ///< of the drawing's bounds
    std::array<double, 2> span{};         ///< the bounds' width and height
    std::array<double, 2> stageOrigin{};  ///< the stage position that the scroll origin shows
    double scale = 1;                     ///< view pixels per camera pixel
    std::array<double, 2> pixel{};        ///< the camera's inches per pixel
    std::array<double, 2> pixelsPerUnit{};
    std::array<double, 2> pan{};  ///< how far the scroll bars have moved the drawing

    /// Where a drawing point falls in the view.
    std::array<double, 2> PixelOf(double x, double y) const;
    /// What the drawers add to a point: the drawing's centre is their origin.
    std::array<double, 2> Offsets() const;
    /// The drawing's size in camera pixels, unzoomed.
    Size DrawingPixels() const;
};

struct CadViewInput {
    Size camera;        ///< the camera's image
    double pixelX = 0;  ///< inches per camera pixel
    double pixelY = 0;
    Size view;             ///< the CAD view's client area
    double zoom = 1;       ///< only in overlay mode
    bool overlay = false;  ///< laid over the camera picture, scaled with it
};

/// Nothing for a drawing without width or height, or a view or camera without pixels.
std::optional<CadViewGeometry> CadGeometry(const DrawExtent& bounds, const CadViewInput& input);

}  // namespace kep
