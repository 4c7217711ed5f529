#include "app/graphics/drawers/drawer_table.h"

#include <cmath>

#include "app/graphics/drawers/drawer_kinds.h"

namespace kep {

CDrawerTable::CDrawerTable() = default;
CDrawerTable::~CDrawerTable() = default;

void CDrawerTable::Build(CKEDoc& document) {
    const DrawerMode mode = m_defaultMode;
    std::unique_ptr<CFeatureDrawer> made[] = {
        std::make_unique<CToolDrawer>(document, mode),
        std::make_unique<CAxesDrawer>(document, mode),
        std::make_unique<CAngleDrawer>(document, mode),
        std::make_unique<CArcDrawer>(document, mode),
        std::make_unique<CCircleDrawer>(document, mode),
        std::make_unique<CDiameterDrawer>(document, mode),
        std::make_unique<CDistanceDrawer>(document, mode),
        std::make_unique<CEllipseDrawer>(document, mode),
        std::make_unique<CFrameDrawer>(document, mode),
        std::make_unique<CLineDrawer>(document, mode),
        std::make_unique<CPointDrawer>(document, mode),
        std::make_unique<CRadiusDrawer>(document, mode),
        std::make_unique<CSlotDrawer>(document, mode),
        std::make_unique<CSphereDrawer>(document, mode),
        std::make_unique<CPlaneDrawer>(document, mode),
        std::make_unique<CCylinderDrawer>(document, mode),
        std::make_unique<CConeDrawer>(document, mode),
    };
    for (auto& drawer : made) {
        drawer->SetTable(this);
        const auto kind = static_cast<std::size_t>(drawer->GetKind());
        m_drawers.at(kind) = std::move(drawer);
    }
}

void CDrawerTable::SetMode(DrawerMode mode) {
    for (auto& drawer : m_drawers) {
        if (drawer)
            drawer->SetMode(mode);
    }
}

CFeatureDrawer* CDrawerTable::DrawerOf(const CDraw& figure) const {
    const auto kind = static_cast<std::size_t>(figure.m_wType);
    return kind < m_drawers.size() ? m_drawers[kind].get() : nullptr;
}

CFeatureDrawer* CDrawerTable::ToolDrawer() const {
    return m_drawers[static_cast<std::size_t>(EntityType::Tool)].get();
}

void CDrawerTable::DrawGL(const CDraw& figure) {
    if (CFeatureDrawer* drawer = DrawerOf(figure);
        drawer && (drawer->GetCategory() & m_categoryMask))
        drawer->DrawGL(figure);
}

void CDrawerTable::DrawGDI(const CDraw& figure) {
    if (CFeatureDrawer* drawer = DrawerOf(figure))
        drawer->DrawGDI(figure);
}

void CDrawerTable::GetExtents(const CDraw& figure, DrawExtent& box) {
    if (figure.m_wType == EntityType::None)
        return;
    if (CFeatureDrawer* drawer = DrawerOf(figure))
        drawer->GetExtents(figure, box);
}

void CDrawerTable::DrawToolPoints(const CTool& tool, double z) {
    if (CFeatureDrawer* drawer = ToolDrawer(); drawer && (drawer->GetCategory() & m_categoryMask))
        drawer->DrawToolPoints(tool, z);
}

void CDrawerTable::DrawLaserLine(const CLaserLine& line) {
    if (CFeatureDrawer* drawer = ToolDrawer())
        drawer->DrawLaserLine(line);
}

void CDrawerTable::DrawMarkers(std::span<const CPosObj> positions) {
    if (CFeatureDrawer* drawer = ToolDrawer())
        drawer->DrawMarkers(positions);
}

void CDrawerTable::SetScale(double scale) {
    if (std::abs(scale - m_scale) > 0.1 * std::abs(m_scale))
        DeleteAll();
    m_scale = scale;
}

const CLabelSlot* CDrawerTable::GetLabelSlot(double x, double y, double textHeight,
                                             int textLength) {
    if (m_currentLine < 0)
        return nullptr;
    const auto line = static_cast<std::size_t>(m_currentLine);
    if (line >= m_labels.size())
        PlaceLabel({x, y, x, y, textLength, 0}, textHeight);
    return &m_labels[line];
}

void CDrawerTable::PlaceLabel(CLabelSlot slot, double h) {
    // A character is taken as 0.8 text heights wide. A label that starts left of another and runs
    // into it overlaps it as much as one that starts within it.
    const auto width = [h](const CLabelSlot& label) { return 0.8 * h * label.textLength; };
    // Each label it lands on raises it by one more text height than that label's stack.
    CLabelSlot* below = nullptr;
    for (auto other = m_labels.rbegin(); other != m_labels.rend(); ++other) {
        const bool overlaps = other->x <= slot.x + width(slot) &&
                              slot.x <= other->x + width(*other) && other->y - 1.5 * h <= slot.y &&
                              slot.y <= other->y + 0.5 * h;
        if (!overlaps)
            continue;
        if (below)
            --below->stacked;
        ++other->stacked;
        slot.y = other->y + other->stacked * h;
        below = &*other;
    }
    m_labels.resize(static_cast<std::size_t>(m_currentLine));
    m_labels.push_back(slot);
}

}  // namespace kep
