/*
 * Turns one laser scan line into points, leaving out marked outliers and blind readings and
 * limiting how many are returned.
 */
#include "engine/core/handlers/laser_points.h"

#include "engine/devices/laser_line.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

constexpr double kZeroReading = 1e-7;  ///< Inches.

}  // namespace

std::vector<CDPoint> LaserLinePoints(const CLaserLine& line, LaserFilter filter) {
    if (line.GetDataType() != LaserData::Points)
        return {};

    const int size = line.GetSize();
    const double fraction = std::clamp(filter.outlierFraction, 0.0, 1.0);
    std::vector<bool> keep(static_cast<std::size_t>(size), true);
    if (filter.findOutliers && fraction > 0)
        line.Outlier(Truncate(size * fraction), keep);  // A line that cannot be fitted keeps all.

    // A line of 8 samples with a fraction of 0.25 gives at most 6 points. When no outliers are
    // sought, this limit alone drops the end of the line.
    const int wanted = Truncate(size * (1 - fraction));
    std::vector<CDPoint> points;
    for (int i = 0; i < size && std::ssize(points) < wanted; ++i) {
        const CPointObj4& sample = *line.GetAt(i);
        // Skipped samples do not count towards the limit, so later ones can take their place.
        const bool blind = filter.dropZeroReadings && std::abs(sample.z) < kZeroReading;
        if (keep[static_cast<std::size_t>(i)] && !blind)
            points.emplace_back(sample.x, sample.y, sample.z);
    }
    return points;
}

}  // namespace kep
