#include "engine/output/draw.h"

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

void CDraw0::Serialize(Archive& archive) {
    archive(m_strName, m_wType, m_dSize, m_nNumber, m_nMode, m_fResult, m_fValue);
}

}  // namespace kep
