#include "engine/output/draw.h"

#include <cmath>
#include <numbers>

namespace kep {

void CDraw0::SetPoint(std::size_t n, double x, double y, double z) {
    m_fValue.at(3 * n) = static_cast<float>(x);
    m_fValue.at(3 * n + 1) = static_cast<float>(y);
    m_fValue.at(3 * n + 2) = static_cast<float>(z);
}

// The figure holds semi-axes, the short one first, since the drawer lays the second along its x.
void CDraw0::SetEllipse(double major, double minor, double angle) {
    m_wType = EntityType::Ellipse;
    SetPoint(1, minor / 2, major / 2, angle);
}

// Turning about x by a and then about y by b takes z to (sin b, -sin a cos b, cos a cos b).
void CDraw0::SetTurnsOnto(std::size_t n, double x, double y, double z) {
    constexpr double kDegrees = 180 / std::numbers::pi;
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return SetPoint(n, 0, 0, 0);
    SetPoint(n, std::atan2(-y, z) * kDegrees, std::asin(x / length) * kDegrees, 0);
}

void CDraw0::Serialize(Archive& archive) {
    archive(m_strName, m_wType, m_dSize, m_nNumber, m_nMode, m_fResult, m_fValue);
}

}  // namespace kep
