// The single scan line drawn as a height profile, and what its markers measure. Vertical markers
// hold a distance in pixels from the plot's left edge, height markers one upwards from its bottom.
// Heights are inches.
#pragma once

#include <array>
#include <optional>

#include "platform/drawing/rect.h"

namespace kep {

class CLaserLine;

/// Where the points of a line go in the plot.
struct ProfilePlot {
    Rect plot;                  ///< its top is lowered to the height the range takes
    int points = 10;            ///< at least 10, so that a short line is not stretched
    double pixelsPerPoint = 0;  ///< across
    double unitsPerPixelX = 0;  ///< inches along the line
    double unitsPerPixelY = 0;  ///< inches of height
    double pixelsPerHeight = 0;
    /// How high the line's own heights reach above the plot's bottom: the plot's height, or less
    /// for a line flatter than the least range that a plot is given.
    int profileHeight = 0;
    double minimum = 0;
    double maximum = 0;
    double xStep = 0;  ///< inches between points

    /// Where point `i` of that height is drawn.
    Point At(int i, double height, bool dots, bool inverted) const;
};

/// The lowest and highest height of the line.
std::pair<double, double> HeightRange(const CLaserLine& line);
/// The length between neighbouring points: the line's spacing, or for a line of positions
/// whose spacing is not known the mean distance between its ends.
double PointSpacing(const CLaserLine& line);

/// `client` is the whole view; `zoom` horizontal and vertical.
ProfilePlot PlotOf(const CLaserLine& line, Size client, std::array<double, 2> zoom,
                   bool keepScaling);

/// The mean height of the points between two vertical markers: from the first point at the lower
/// marker, one more than the markers span, stopping at the line's end. Nothing when the segment
/// starts beyond the last point.
std::optional<double> SegmentMean(const CLaserLine& line, double pixelsPerPoint, double marker1,
                                  double marker2);

struct WidthHeight {
    double width = 0;
    double height = 0;
    double offsetX = 0;  ///< of the marked span's middle from the plot's middle
};

WidthHeight MeasureWidthHeight(const ProfilePlot& plot, std::array<double, 4> markers);

}  // namespace kep
