// What a `Canvas` draws on: a surface in memory, or a page of a print job.
// Everything here is in the device's own pixels, y downwards.
#pragma once

#include "platform/drawing/pen.h"
#include "platform/drawing/picture.h"
#include "platform/drawing/rect.h"

#include <optional>
#include <span>
#include <string_view>

namespace kep {

class DrawingDevice {
public:
    virtual ~DrawingDevice() = default;

    virtual Size GetSize() const = 0;
    virtual int DotsPerInch() const = 0;

    virtual void SetPixels(std::span<const Point> points, Color color) = 0;
    /// Joins the points in order and leaves out the last one.
    virtual void StrokePolyline(std::span<const Point> points, const Pen& pen) = 0;
    /// Even-odd rule; like a rectangle, the shape leaves out its right and bottom edges.
    virtual void FillPolygon(std::span<const Point> corners, Color color) = 0;
    virtual void FillRect(const Rect& area, Color color) = 0;
    virtual void InvertRect(const Rect& area) = 0;
    /// Stretches the picture over `target`. Pixels of the colour `key` are not drawn.
    virtual void DrawPicture(const PictureView& picture, const Rect& target,
                             std::optional<Color> key) = 0;

    /// `corner` is the top left of the line; the font's height is never 0 here.
    virtual void DrawText(Point corner, std::string_view text, const Font& font, Color color) = 0;
    virtual int TextWidth(std::string_view text, const Font& font) const = 0;
    virtual FontMetrics Metrics(const Font& font) const = 0;
};

}  // namespace kep
