/*
 * Hit tests move a client point by the scroll offset into the form's coordinates, while the
 * repaint square goes the other way, so both depend on the same origin.
 */
#include "app/toolpanels/tool_shape.h"

#include <cmath>

namespace kep {
namespace {

constexpr int kRepaintMargin = 5;

}  // namespace

void CToolShape::SetShape(int x, int y, int innerRadius, int outerRadius) {
    m_centre = {x, y};
    m_innerRadius = innerRadius;
    m_outerRadius = outerRadius;
}

void CToolShape::SetHandle(int index, int x, int y) {
    m_handles[index <= 1 ? 0 : 1] = {x, y};
}

int CToolShape::DistanceTo(int x, int y) const {
    const double dx = x + m_origin.x - m_centre.x;
    const double dy = y + m_origin.y - m_centre.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

bool CToolShape::HitCentre(int x, int y) const {
    return DistanceTo(x, y) <= m_handleRadius;
}

bool CToolShape::HitRing(int x, int y) const {
    // Truncation widens the outer edge: with an outer radius of 20, a point 20.9 pixels away
    // counts as 20 and hits.
    const int d = DistanceTo(x, y);
    return m_innerRadius <= d && d <= m_outerRadius;
}

Rect CToolShape::GetCentreRect() const {
    const Point c = m_centre - m_origin;
    const int half = m_outerRadius + kRepaintMargin;
    return {c.x - half, c.y - half, c.x + half, c.y + half};
}

}  // namespace kep
