// The marks that tools leave over live video, kept as lists until they are painted on a layer,
// and the outlines broken into points for those lists.
#pragma once

#include "platform/drawing/color.h"
#include "platform/drawing/rect.h"

#include <cstddef>
#include <limits>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kep {

class Canvas;

/// Any thread may use it.
class OverlayMarks {
public:
    /// Points beyond the limit are dropped until the marks are cleared.
    explicit OverlayMarks(std::size_t pointLimit = std::numeric_limits<std::size_t>::max())
        : m_pointLimit(pointLimit) {}

    void AddPoints(std::span<const Point> points);
    /// Points that keep `color` whatever colour the rest are painted in.
    void AddPoints(std::span<const Point> points, Color color);
    void AddDot(Point center);
    void AddText(Point corner, Color color, std::string text);
    void Clear();

    /// Points and dots take `color`, but for the points added with a colour of their own; each
    /// text has its own.
    void Paint(Canvas canvas, Color color) const;

private:
    struct Text {
        Point corner;
        Color color;
        std::string text;
    };

    std::size_t PointCount() const { return m_points.size() + m_colouredCount; }

    const std::size_t m_pointLimit;
    mutable std::mutex m_mutex;
    std::vector<Point> m_points;
    std::vector<std::pair<Color, std::vector<Point>>> m_colouredPoints;
    std::size_t m_colouredCount = 0;
    std::vector<Point> m_dots;
    std::vector<Text> m_texts;
};

/// The colour of a `ToolColor` index on a layer where pure black is transparent.
Color OverlayColor(int colorIndex);

/// One point for each whole unit of length, without the end point.
std::vector<Point> LinePoints(Point from, Point to);

/// The points of an upright ellipse from `start` to `end` degrees, counter-clockwise as seen.
std::vector<Point> ArcPoints(Point center, int radiusX, int radiusY, double start, double end);

/// An upright ellipse, dotted by the steps given for its flat and its steep stretches.
std::vector<Point> OvalPoints(Point center, int flatStep, int steepStep, int radiusX, int radiusY);

}  // namespace kep
