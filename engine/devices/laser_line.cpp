#include "engine/devices/laser_line.h"

#include "engine/geometry/line3d.h"

#include <algorithm>

namespace kep {

const CPointObj4* CLaserLine::GetAt(int index) const {
    return index >= 0 && index < GetSize() ? &m_points[static_cast<std::size_t>(index)] : nullptr;
}

int CLaserLine::Add(const CPointObj4& point) {
    m_points.push_back(point);
    return GetSize();
}

bool CLaserLine::Outlier(int count, std::vector<bool>& keep) const {
    std::vector<CDPoint> positions;
    for (const CPointObj4& sample : m_points)
        positions.emplace_back(sample.x, sample.y, sample.z);
    CD3Line fitted;
    if (!fitted.FitLine3(positions))
        return false;

    std::vector<double> distances;
    for (const CDPoint& position : positions)
        distances.push_back(fitted.Distance(position));
    const auto farthestKept = distances.end() - 1 - std::clamp(count, 0, GetSize() - 1);
    std::ranges::nth_element(distances, farthestKept);
    for (std::size_t i = 0; i < std::min(positions.size(), keep.size()); ++i)
        if (fitted.Distance(positions[i]) > *farthestKept)
            keep[i] = false;
    return true;
}

}  // namespace kep
