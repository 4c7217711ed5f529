/*
 * Fits a line or a circle to edge points by least squares, and drops the points that lie farthest
 * from such a fit. Both fits sum over offsets from the mean of the points used and move the answer
 * back at the end. Removing outliers fits a sample, then measures every point against that fit;
 * the caller gets the remaining points, not the fit. Points that determine no figure give an empty
 * result.
 */
#include "engine/tools/finders/edge_fit.h"

#include "engine/tools/finders/tool_types.h"

#include <algorithm>
#include <cstddef>

namespace kep {
namespace {

constexpr double kVanishing = 1e-30;
constexpr double kCollinear = 1e-12;
constexpr double kLeastOutlierFraction = 0.001;
// This floor limits the step to 5.
constexpr double kLeastSampling = 0.2;
constexpr std::size_t kMostPointsUnsampled = 10;

/// Every step-th point, y multiplied by the ratio, as offsets from their mean.
class CenteredPoints {
public:
    // A step below 1 is raised to 1, as a step of 0 would keep `ForEach` on the first point
    // forever.
    CenteredPoints(std::span<const EdgeStruct> points, int step, double ratio)
        : m_points(points), m_step(std::max(step, 1)), m_ratio(ratio) {
        EdgeStruct sum;
        // The mean is still zero during this pass, so the visitor receives the plain coordinates.
        ForEach([&](double x, double y) {
            sum += {x, y};
            ++m_count;
        });
        // The lower limit of 1 avoids a division by 0 when there are no points.
        m_mean = sum / std::max(m_count, 1);
    }

    int Count() const { return m_count; }
    EdgeStruct Mean() const { return m_mean; }

    template <class Visit>
    void ForEach(Visit visit) const {
        for (std::size_t i = 0; i < m_points.size(); i += m_step)
            visit(m_points[i].x - m_mean.x, m_points[i].y * m_ratio - m_mean.y);
    }

private:
    std::span<const EdgeStruct> m_points;
    std::size_t m_step;
    double m_ratio;
    int m_count = 0;
    EdgeStruct m_mean;
};

// A sampling of 0.4 gives 2.5 and so a step of 2. One above 1 gives a step of 0, which
// `CenteredPoints` raises to 1.
int SamplingStep(std::size_t count, double sampling) {
    return count > kMostPointsUnsampled ? TruncateToPixel(1.0 / std::max(sampling, kLeastSampling))
                                        : 1;
}

template <class DistanceOf>
void KeepNearest(std::vector<EdgeStruct>& points, double fraction, DistanceOf distanceOf) {
    // Of 20 points, a fraction of 0.25 keeps 15.
    const int keep = TruncateToPixel(static_cast<double>(points.size()) * (1.0 - fraction));
    if (keep <= 0) {
        points.clear();
        return;
    }
    std::vector<double> distances(points.size());
    std::ranges::transform(points, distances.begin(), distanceOf);
    const auto farthestKept = distances.begin() + (keep - 1);
    // This reorders the distances alone; the points stay in their order.
    std::ranges::nth_element(distances, farthestKept);

    // Of points as far as the farthest to be kept, the first in order stay.
    const double limit = *farthestKept;
    std::erase_if(points, [&](EdgeStruct point) { return distanceOf(point) > limit; });
    // With distances 3, 1, 2, 2 and two to keep, the limit is 2. The 3 is erased above, and this
    // cuts off the second 2.
    points.resize(keep);
}

}  // namespace

// The sign turns because rows count downwards. A normal of (0, 1) points down the screen: it gives
// -2 eighths, which becomes 6.
double EdgeLine::ScanDirection() const {
    const double direction = RadiansToDirection(-std::atan2(b, a));
    return direction < 0.0 ? direction + kFullTurn : direction;
}

// Parallel lines have a determinant near 0 and no crossing. For x = 3, held as (1, 0, -3), and y =
// 2, held as (0, 1, -2), it is 1 and the result is (3, 2).
std::optional<EdgeStruct> EdgeLine::Crossing(const EdgeLine& other) const {
    const double determinant = a * other.b - other.a * b;
    if (std::abs(determinant) < kVanishing)
        return std::nullopt;
    return EdgeStruct{b * other.c - other.b * c, c * other.a - other.c * a} / determinant;
}

// Distances are taken at right angles to the line, so upright edges fit as well as level ones. The
// ratio is left out: the fit treats pixels as square.
std::optional<EdgeLine> FitEdgeLine(std::span<const EdgeStruct> points, int step) {
    const CenteredPoints used{points, step, 1.0};
    if (used.Count() < 2)
        return std::nullopt;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    used.ForEach([&](double x, double y) {
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
    });
    sxx /= used.Count();
    syy /= used.Count();
    sxy /= used.Count();

    // The normal is the eigenvector of the scatter matrix's smaller eigenvalue. Each row of the
    // matrix gives it; the longer of the two is the better conditioned.
    const double lambda = (sxx + syy - std::sqrt(4 * sxy * sxy + (sxx - syy) * (sxx - syy))) / 2;
    const EdgeStruct first{sxy, lambda - sxx};
    const EdgeStruct second{syy - lambda, -sxy};
    const EdgeStruct longer = Distance({}, first) <= Distance({}, second) ? second : first;
    const double length = Distance({}, longer);
    // Both rows vanish when the points coincide or spread equally in all directions, like the
    // corners of a square. The negated test also turns away NaN.
    if (!(length >= kVanishing))
        return std::nullopt;
    const auto [a, b] = longer / length;
    // The last term makes the line pass through the mean.
    return EdgeLine{a, b, -(a * used.Mean().x + b * used.Mean().y)};
}

std::optional<EdgeCircle> FitEdgeCircle(std::span<const EdgeStruct> points, double ratio,
                                        int step) {
    const CenteredPoints used{points, step, ratio};
    if (used.Count() < 3)
        return std::nullopt;
    double suu = 0.0, svv = 0.0, suv = 0.0, suuu = 0.0, svvv = 0.0, suvv = 0.0, svuu = 0.0;
    used.ForEach([&](double u, double v) {
        suu += u * u;
        svv += v * v;
        suv += u * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        svuu += v * u * u;
    });

    // Rounding keeps the determinant of points in a row from 0, so it is judged by their spread.
    // It cannot be negative but by rounding, so a negative one means a row too.
    const double determinant = suu * svv - suv * suv;
    const double spread = suu + svv;
    // The determinant grows with the square of the spread, so comparing it with that square judges
    // the shape of the points and not their size.
    if (!(determinant > std::max(kVanishing, kCollinear * spread * spread)))
        return std::nullopt;

    const double b1 = (suuu + suvv) / 2;
    const double b2 = (svvv + svuu) / 2;
    const double uc = (svv * b1 - suv * b2) / determinant;
    const double vc = (suu * b2 - suv * b1) / determinant;
    // The fit ran with y multiplied by the ratio, so the centre's y is divided by it again, while
    // the radius stays in pixel widths.
    return EdgeCircle{{used.Mean().x + uc, (used.Mean().y + vc) / ratio},
                      std::sqrt(uc * uc + vc * vc + spread / used.Count())};
}

// True means that the points can be used, also when the fraction is too small to remove any. False
// means that no line was found, and the points are untouched.
bool RemoveLineOutliers(std::vector<EdgeStruct>& points, double fraction, double sampling) {
    if (!(fraction >= kLeastOutlierFraction))
        return true;
    const auto line = FitEdgeLine(points, SamplingStep(points.size(), sampling));
    if (line)
        KeepNearest(points, fraction, [&](EdgeStruct point) { return line->DistanceTo(point); });
    return line.has_value();
}

bool RemoveCircleOutliers(std::vector<EdgeStruct>& points, double ratio, double fraction,
                          double sampling) {
    if (!(fraction >= kLeastOutlierFraction))
        return true;
    const auto circle = FitEdgeCircle(points, ratio, SamplingStep(points.size(), sampling));
    if (!circle)
        return false;
    // The absolute value treats points inside and outside the circle alike.
    KeepNearest(points, fraction,
                [&](EdgeStruct point) { return std::abs(circle->SignedDistanceTo(point, ratio)); });
    return true;
}

}  // namespace kep
