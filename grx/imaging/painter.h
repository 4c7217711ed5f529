// Draws into an image with the image's own pen, fill colour and font.
#pragma once

#include <initializer_list>

#include "grx/core/image.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"

namespace kep::grx {

/// What is drawn reaches the image when the painter is destroyed.
class Painter {
public:
    explicit Painter(GRX_IMAGE& image);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// The canvas counts rows from the top. These take a row from the bottom, and a caller's y.
    Point At(double x, double y) const;
    Point AtCallers(int x, int y) const { return At(x, ConvertY(m_image, y)); }

    Canvas* operator->() { return &m_canvas; }
    void SetPenWidth(int width);

    void Outline(std::initializer_list<Point> corners);
    void Filled(std::initializer_list<Point> corners) { m_canvas.Polygon(corners); }
    void Rectangle(const GRX_ROI& area);
    void Ellipse(Point centre, int halfWidth, int halfHeight);
    void PlusMarker(Point centre);

private:
    GRX_IMAGE& m_image;
    Surface m_surface;
    Canvas m_canvas{m_surface};
};

/// Far enough to lie outside any image, and near enough for sums not to overflow.
constexpr int Bounded(double length) {
    constexpr int kFar = 4 * Picture::kMaxSide;
    return std::clamp(Truncate(length), -kFar, kFar);
}

}  // namespace kep::grx
