// Draws lines, shapes, text and pictures on a surface or a printed page.
//
// A canvas is a short-lived handful of settings over a device: make one where you draw. It starts
// with a thin black pen, a white brush, black text on no background, and the device's own pixels.
// To draw with other settings for a while, draw on a copy.
#pragma once

#include "platform/drawing/drawing_device.h"

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kep {

enum class Mapping {
    Pixels,  ///< The device's pixels, y downwards.
    Paper,   ///< Hundredths of an inch, y upwards: the page lies at negative y.
};

class Canvas {
public:
    explicit Canvas(DrawingDevice& device) : m_device(&device) {}

    /// Without a pen shapes have no outline; without a brush they are hollow.
    void SetPen(std::optional<Pen> pen) { m_pen = pen; }
    const std::optional<Pen>& GetPen() const { return m_pen; }
    void SetBrush(std::optional<Brush> brush) { m_brush = brush; }
    void SetFont(Font font) { m_font = std::move(font); }
    void SetTextColor(Color color) { m_textColor = color; }
    void SetTextBackground(std::optional<Color> color) { m_textBackground = color; }

    void SetMapping(Mapping mapping) { m_mapping = mapping; }
    /// The device pixel on which the coordinate (0, 0) falls.
    void SetOrigin(Point devicePixel) { m_origin = devicePixel; }
    Point ToDevice(Point point) const;
    Point FromDevice(Point devicePixel) const;
    Size DeviceSize() const { return m_device->GetSize(); }
    int DotsPerInch() const { return m_device->DotsPerInch(); }

    void SetPixel(Point point, Color color);
    void SetPixels(std::span<const Point> points, Color color);

    /// Lines leave out their end point, so that joined lines paint no pixel twice.
    void Line(Point from, Point to);
    void Polyline(std::span<const Point> points);
    /// The part of the ellipse in `box` that runs counter-clockwise, as seen, from the ray through
    /// `start` to the ray through `end`. Equal rays give the whole ellipse.
    void Arc(const Rect& box, Point start, Point end);

    /// Filled with the brush and outlined with the pen, inside the box.
    void Rectangle(const Rect& box);
    void Ellipse(const Rect& box);
    void Pie(const Rect& box, Point start, Point end);
    void Polygon(std::span<const Point> corners);

    void Fill(const Rect& area, Color color);
    void Invert(const Rect& area);

    /// One line of UTF-8 text with its top left at `corner`.
    void Text(Point corner, std::string_view text);
    Size TextExtent(std::string_view text) const;
    FontMetrics Metrics() const;

    /// Upright, stretched over `target`. Pixels of the colour `key` are not drawn.
    void Blit(const PictureView& picture, const Rect& target, std::optional<Color> key = {});

private:
    double PixelsPerUnit() const;
    int ToPixels(int length) const;
    int ToUnits(int pixels) const;
    Rect DeviceRect(const Rect& rect) const;
    std::vector<Point> DevicePoints(std::span<const Point> points) const;
    Font DeviceFont() const;
    void Stroke(std::span<const Point> devicePoints);
    void PaintShape(std::vector<Point> deviceOutline);

    DrawingDevice* m_device;
    std::optional<Pen> m_pen = Pen{};
    std::optional<Brush> m_brush = Brush{};
    Font m_font;
    Color m_textColor = kBlack;
    std::optional<Color> m_textBackground;
    Mapping m_mapping = Mapping::Pixels;
    Point m_origin;
};

}  // namespace kep
