#include "devbase/vision/overlay_marks.h"

#include "devbase/vision/camera_codes.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/picture.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kep {
namespace {

constexpr int kDotRadius = 5;

/// A failed fit can ask for any size. Nothing this large can be a tool on a picture.
constexpr int kLongestMark = Picture::kMaxSide;

/// Walks a quarter of an ellipse by the midpoint rule, from its top to its side, and calls
/// `visit(offset)` for the four mirror images of every `flatStep`-th point of the flat stretch and
/// every `steepStep`-th of the steep one.
template <class Visit>
void WalkEllipse(int radiusX, int radiusY, int flatStep, int steepStep, Visit visit) {
    if (std::min({radiusX, radiusY, flatStep, steepStep}) < 1 ||
        std::max(radiusX, radiusY) > kLongestMark)
        return;
    const double a2 = 1.0 * radiusX * radiusX;
    const double b2 = 1.0 * radiusY * radiusY;
    const auto isOutside = [&](double x, double y) { return b2 * x * x + a2 * y * y >= a2 * b2; };
    const auto visitMirrors = [&](int x, int y) {
        for (const Point offset : {Point{x, y}, Point{x, -y}, Point{-x, y}, Point{-x, -y}})
            visit(offset);
    };

    int x = 0;
    int y = radiusY;
    for (int count = 0; b2 * x < a2 * y; ++count) {
        if (count % flatStep == 0)
            visitMirrors(x, y);
        if (isOutside(++x, y - 0.5))
            --y;
    }
    for (int count = 0; y >= 0; ++count) {
        if (count % steepStep == 0)
            visitMirrors(x, y);
        if (!isOutside(x + 0.5, --y))
            ++x;
    }
}

}  // namespace

void OverlayMarks::AddPoints(std::span<const Point> points) {
    const std::scoped_lock lock{m_mutex};
    points = points.first(std::min(points.size(), m_pointLimit - PointCount()));
    m_points.insert(m_points.end(), points.begin(), points.end());
}

void OverlayMarks::AddPoints(std::span<const Point> points, Color color) {
    const std::scoped_lock lock{m_mutex};
    points = points.first(std::min(points.size(), m_pointLimit - PointCount()));
    if (points.empty())
        return;
    if (m_colouredPoints.empty() || m_colouredPoints.back().first != color)
        m_colouredPoints.emplace_back(color, std::vector<Point>{});
    m_colouredPoints.back().second.insert(m_colouredPoints.back().second.end(), points.begin(),
                                          points.end());
    m_colouredCount += points.size();
}

void OverlayMarks::AddDot(Point center) {
    const std::scoped_lock lock{m_mutex};
    m_dots.push_back(center);
}

void OverlayMarks::AddText(Point corner, Color color, std::string text) {
    const std::scoped_lock lock{m_mutex};
    m_texts.push_back({corner, color, std::move(text)});
}

void OverlayMarks::Clear() {
    const std::scoped_lock lock{m_mutex};
    m_points.clear();
    m_colouredPoints.clear();
    m_colouredCount = 0;
    m_dots.clear();
    m_texts.clear();
}

void OverlayMarks::Paint(Canvas canvas, Color color) const {
    const std::scoped_lock lock{m_mutex};
    canvas.SetPixels(m_points, color);
    for (const auto& [own, points] : m_colouredPoints)
        canvas.SetPixels(points, own);

    canvas.SetPen(Pen{color});
    canvas.SetBrush(Brush{color});
    for (const Point dot : m_dots)
        canvas.Ellipse(Rect::Around(dot, kDotRadius, kDotRadius));

    canvas.SetTextBackground(kWhite);
    for (const Text& text : m_texts) {
        canvas.SetTextColor(text.color);
        canvas.Text(text.corner, text.text);
    }
}

Color OverlayColor(int colorIndex) {
    switch (colorIndex) {
    case ToolColor::Green: return kGreen;
    case ToolColor::Blue: return kBlue;
    case ToolColor::Black: return Color::Grey(1);
    case ToolColor::White: return kWhite;
    default: return kRed;
    }
}

std::vector<Point> LinePoints(Point from, Point to) {
    const double dx = 1.0 * to.x - from.x;
    const double dy = 1.0 * to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    std::vector<Point> points;
    for (int i = 0; i < std::min(Truncate(length), kLongestMark); ++i)
        points.push_back({from.x + Truncate(i * dx / length), from.y + Truncate(i * dy / length)});
    return points;
}

std::vector<Point> ArcPoints(Point center, int radiusX, int radiusY, double start, double end) {
    // A hair more than 180 / pi, so that the ends of the axes are not cut to the degree before.
    constexpr double kToDegrees = 57.29578;
    if (end < start)
        end += 360;
    const auto isInRange = [&](int degrees) { return degrees >= start && degrees <= end; };

    std::vector<Point> points;
    // Every point's whole degree lies between 0 and 360, both included: a whole turn takes them
    // all without reckoning their angles. The walk visits at most 8 points for each pixel of the
    // longer radius, and 8 more.
    if (start <= 0 && end >= 360) {
        if (const int longer = std::max(radiusX, radiusY); longer > 0 && longer <= kLongestMark)
            points.reserve(8 * (static_cast<std::size_t>(longer) + 1));
        WalkEllipse(radiusX, radiusY, 1, 1,
                    [&](Point offset) { points.push_back(center + offset); });
        return points;
    }
    WalkEllipse(radiusX, radiusY, 1, 1, [&](Point offset) {
        const double up = 1.0 * -offset.y * radiusX / radiusY;
        const int degrees = Truncate(std::atan2(up, offset.x) * kToDegrees) + (up < 0 ? 360 : 0);
        if (isInRange(degrees) || isInRange(degrees + 360))
            points.push_back(center + offset);
    });
    return points;
}

std::vector<Point> OvalPoints(Point center, int flatStep, int steepStep, int radiusX, int radiusY) {
    std::vector<Point> points;
    WalkEllipse(radiusX, radiusY, flatStep, steepStep,
                [&](Point offset) { points.push_back(center + offset); });
    return points;
}

}  // namespace kep
