/*
 * Turns a line of readings into the geometry of its plot, and marker positions back into lengths
 * and mean heights. PlotOf takes the height range and the point spacing and works out the scales;
 * ProfilePlot::At uses them to place a point, and MeasureWidthHeight uses them to read pixels as
 * inches. Markers are therefore to be measured with the plot they were placed in. The display
 * settings are the one thing kept between calls.
 */
#include "app/laser/laser_profile.h"

#include <algorithm>
#include <cmath>

#include "app/laser/laser_display.h"
#include "engine/core/records/point_objects.h"
#include "engine/devices/laser_line.h"

namespace kep {
namespace {

constexpr int kMargin = 20;
constexpr int kLeastPoints = 10;
// Gives a flat line a range above zero, as PlotOf divides by the range.
constexpr double kLeastRange = 0.0001;
// Keeps the units per pixel above zero, since the plot's height is found by dividing by them.
constexpr double kLeastUnitsPerPixel = 1e-10;

}  // namespace

// Made at the first call and kept until the program ends, so references to its members may be
// held, as the laser view's commands do.
LaserDisplaySettings& LaserDisplay() {
    static LaserDisplaySettings settings;
    return settings;
}

// Dots sit one place further right than the curve: with the left edge at 20 and 2 pixels per
// point, point 0 is at 22 as a dot and at 20 on the curve. An inverted height is measured down
// from the top. A point above the picture is held at its upper edge.
Point ProfilePlot::At(int i, double height, bool dots, bool inverted) const {
    const int x = plot.left + static_cast<int>((dots ? i + 1 : i) * pixelsPerPoint);
    const double rise = (height - minimum) * pixelsPerHeight;
    const double y = inverted ? plot.top + rise : plot.bottom - rise;
    return {x, std::max(0, static_cast<int>(y))};
}

// The starting values presume heights between -1000 and 1000. A line without points gives {1000,
// -1000}, lowest above highest, which PlotOf catches by widening the range.
std::pair<double, double> HeightRange(const CLaserLine& line) {
    double low = 1000;
    double high = -1000;
    for (int i = 0; i < line.GetSize(); ++i) {
        const double h = line.HeightAt(i);
        low = std::min(low, h);
        high = std::max(high, h);
    }
    return {low, high};
}

double PointSpacing(const CLaserLine& line) {
    // A line of plain values has no positions to measure, and fewer than two points would divide
    // by zero below, so these return the spacing as it is.
    if (line.GetSpacing() > 0 || line.GetDataType() == LaserData::Values || line.GetSize() < 2)
        return line.GetSpacing();
    const CPointObj4* first = line.GetAt(0);
    const CPointObj4* last = line.GetAt(line.GetSize() - 1);
    // There is one gap fewer than there are points: 11 points with ends 1 inch apart give 0.1.
    return std::hypot(last->x - first->x, last->y - first->y) / (line.GetSize() - 1);
}

ProfilePlot PlotOf(const CLaserLine& line, Size client, std::array<double, 2> zoom,
                   bool keepScaling) {
    ProfilePlot p;
    p.plot = Rect{kMargin, kMargin, client.width - kMargin, client.height - kMargin};
    if (keepScaling)
        p.plot.right = p.plot.left + static_cast<int>(p.plot.Width() * zoom[0]);
    p.points = std::max(line.GetSize(), kLeastPoints);
    std::tie(p.minimum, p.maximum) = HeightRange(line);
    // Kept before the widening below, so that profileHeight can still tell how high the line
    // itself reaches.
    const double highest = p.maximum;
    const bool widened = p.minimum + kLeastRange > p.maximum;
    if (widened)
        p.maximum = p.minimum + kLeastRange;
    p.xStep = PointSpacing(line);
    p.pixelsPerPoint = static_cast<double>(p.plot.Width()) / p.points;
    // One point's step is one point's pixels, so that a marked span reads its true length.
    p.unitsPerPixelX =
        std::max(p.pixelsPerPoint > 0 ? p.xStep / p.pixelsPerPoint : 0.0, kLeastUnitsPerPixel);
    // With a view 296 high, 256 pixels lie between the margins; a range of 0.5 at zoom 1 gives
    // 1/512 inch per pixel and a plot 256 high, its top at 20.
    const double range = p.maximum - p.minimum;
    p.unitsPerPixelY =
        std::max(range / std::max(client.height - 2 * kMargin, 1) / zoom[1], kLeastUnitsPerPixel);
    const int plotHeight = static_cast<int>(range / p.unitsPerPixelY);
    p.plot.top = p.plot.bottom - plotHeight;
    p.pixelsPerHeight = plotHeight / range;
    // A flat line gets 0, and so does an empty one, whose highest lies below its lowest.
    p.profileHeight = widened
                          ? static_cast<int>(std::max(highest - p.minimum, 0.0) * p.pixelsPerHeight)
                          : plotHeight;
    return p;
}

std::optional<double> SegmentMean(const CLaserLine& line, double pixelsPerPoint, double marker1,
                                  double marker2) {
    if (pixelsPerPoint <= 0)
        return std::nullopt;
    // With 4 pixels per point, markers at 20 and 32 give start 5 and count 3, so points 5 to 8 are
    // taken. Markers may stand in either order, and two on the same spot still take two points.
    const int start = static_cast<int>(std::min(marker1, marker2) / pixelsPerPoint);
    const int count = std::max(static_cast<int>(std::abs(marker2 - marker1) / pixelsPerPoint), 1);
    double sum = 0;
    int taken = 0;
    for (int i = std::max(start, 0); i <= start + count && i < line.GetSize(); ++i) {
        // Left out of the count as well as the sum, so gaps do not pull the mean.
        if (!line.HasReading(i))
            continue;
        sum += line.HeightAt(i);
        ++taken;
    }
    if (taken == 0)
        return std::nullopt;
    return sum / taken;
}

// Markers may have crossed, hence the absolute values. The offset keeps its sign: in a plot 800
// wide, markers at 100 and 300 have their middle 200 pixels left of the centre, which counts as
// positive.
WidthHeight MeasureWidthHeight(const ProfilePlot& plot, std::array<double, 4> m) {
    return {
        .width = std::abs(m[1] - m[0]) * plot.unitsPerPixelX,
        .height = std::abs(m[3] - m[2]) * plot.unitsPerPixelY,
        .offsetX = (plot.plot.Width() * 0.5 - (m[0] + m[1]) * 0.5) * plot.unitsPerPixelX,
    };
}

}  // namespace kep
