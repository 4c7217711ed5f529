/*
 * Does the geometry of the ring: a mounting becomes used sections and segments, a point becomes a
 * section, and levels become a picture. The parity of the shape decides which four sections count,
 * for painting and hit test alike. Angles run anticlockwise from the right while sections run
 * clockwise from the top, and screen y grows downwards, so y is negated on the way.
 */
#include "app/frames/machine/quadrant_ring.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing/canvas.h"
#include "platform/drawing/pen.h"

namespace kep::quadrants {
namespace {

constexpr Color kRim{255, 255, 0};
/// Degrees a radian, as the hit test has always counted them.
constexpr double kDegrees = 57.29582790879778;
/// Where the dividing diagonals end.
constexpr int kDiagonalReach = 24;

// A negative number has a negative remainder in C++, so 8 is added before the second one: -1 stays
// -1, then becomes 7.
int Turn(int shape) {
    return (shape % kSections + kSections) % kSections;
}

Rect Circle(Point centre, int radius) {
    return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
}

// The point lies 70 pixels out, twice the ring's radius, so rounding to whole pixels turns the
// angle less. 90 degrees gives centre.y - 70.
Point OnRim(Point centre, double degrees) {
    const double radians = degrees / kDegrees;
    return {centre.x + static_cast<int>(std::lround(kRingRadius * 2 * std::cos(radians))),
            centre.y - static_cast<int>(std::lround(kRingRadius * 2 * std::sin(radians)))};
}

}  // namespace

bool IsDiagonal(int shape) {
    return Turn(shape) % 2 != 0;
}

bool UsesSection(int shape, int section) {
    return section % 2 == (IsDiagonal(shape) ? 1 : 0);
}

std::array<int, kSections> SegmentMap(int shape) {
    constexpr std::array<int, kSections> kUpright{1, 0, 0, 3, 3, 2, 2, 1};
    std::array<int, kSections> map{};
    // With shape 1, section 1 takes entry 2, segment 0, and sections 3, 5 and 7 get 3, 2 and 1:
    // the used four reach each segment once.
    for (int section = 0; section < kSections; ++section)
        map[section] = kUpright[(section + Turn(shape)) % kSections];
    return map;
}

bool InHub(Point centre, Point at) {
    const double dx = at.x - centre.x, dy = at.y - centre.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy)) < kHubRadius;
}

std::optional<int> SectionAt(Point centre, Point at, int shape) {
    const int dx = at.x - centre.x;
    const int dy = centre.y - at.y;
    const int distance = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (distance < kHubRadius || distance > kRingRadius)
        return std::nullopt;
    // Truncation gives the dividing lines their width: 45.0 up to just under 46 all become 45,
    // which no range below takes.
    const int a = static_cast<int>(std::atan2(dy, dx) * kDegrees);
    if (IsDiagonal(shape)) {
        if (a > 0 && a < 90)
            return 1;
        if (a > 90 && a < 180)
            return 7;
        if (a > -90 && a < 0)
            return 3;
        if (a >= -180 && a < -90)
            return 5;
        return std::nullopt;
    }
    if (a > -45 && a < 45)
        return 2;
    if (a > 45 && a < 135)
        return 0;
    if (a > -135 && a < -45)
        return 4;
    if (a > 135 || a < -135)
        return 6;
    return std::nullopt;
}

Color LevelColor(int level) {
    return {static_cast<std::uint8_t>(std::clamp(level, 0, kMostLevel) * 254 / kMostLevel), 0, 0};
}

void PaintRing(Canvas& canvas, Point centre, int shape, bool common, const Levels& levels) {
    canvas.SetPen(Pen{kRim, 2});
    canvas.SetBrush(Brush{common ? LevelColor(levels[0]) : kBlack});
    canvas.Ellipse(Circle(centre, kRingRadius));
    if (!common) {
        for (int section = 0; section < kSections; ++section) {
            if (!UsesSection(shape, section))
                continue;
            // Clockwise from the top, so the middle of section i lies at 90 - 45 i degrees.
            const double middle = 90.0 - 45.0 * section;
            // Section 2 spans -45 to 45 degrees. Used sections are two apart, so four such
            // quarters fill the ring.
            canvas.SetBrush(Brush{LevelColor(levels[section])});
            canvas.Pie(Circle(centre, kRingRadius), OnRim(centre, middle - 45.0),
                       OnRim(centre, middle + 45.0));
        }
        if (IsDiagonal(shape)) {
            canvas.Line({centre.x - kRingRadius, centre.y}, {centre.x + kRingRadius, centre.y});
            canvas.Line({centre.x, centre.y - kRingRadius}, {centre.x, centre.y + kRingRadius});
        } else {
            const int r = kDiagonalReach;
            canvas.Line({centre.x - r, centre.y - r}, {centre.x + r, centre.y + r});
            canvas.Line({centre.x - r, centre.y + r}, {centre.x + r, centre.y - r});
        }
    }
    // Painted last, to cover the point where sections and dividing lines meet.
    canvas.SetBrush(Brush{kBlack});
    canvas.Ellipse(Circle(centre, kHubRadius));
}

}  // namespace kep::quadrants
