// One scan line of the laser sensor.
#pragma once

#include "engine/core/records/point_objects.h"

#include <cstdint>
#include <vector>

namespace kep {

/// Whether a scan line holds bare heights, or positions with their readings.
enum class LaserData : std::uint16_t { Values = 0, Points = 1 };

class CLaserLine {
public:
    explicit CLaserLine(LaserData dataType = LaserData::Values) : m_dataType(dataType) {}

    LaserData GetDataType() const { return m_dataType; }
    int GetSize() const { return static_cast<int>(m_points.size()); }
    /// Null outside the line.
    const CPointObj4* GetAt(int index) const;
    /// Returns the new size.
    int Add(const CPointObj4& point);

    /// Clears the flags of the `count` points farthest from the line fitted through them all (fewer
    /// where distances tie). False, with the flags untouched, when no line can be fitted.
    bool Outlier(int count, std::vector<bool>& keep) const;

private:
    LaserData m_dataType;
    std::vector<CPointObj4> m_points;
};

}  // namespace kep
