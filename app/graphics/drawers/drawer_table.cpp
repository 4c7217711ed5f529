#include "app/graphics/drawers/drawer_table.h"

#include <algorithm>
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

namespace {

/// Whether a label at `slot` runs into `other`, both with text `h` high. A character is taken as
/// 0.8 text heights wide. A label that starts left of another and runs into it overlaps it as
/// much as one that starts within it.
bool RunsInto(const CLabelSlot& slot, const CLabelSlot& other, double h) {
    const auto width = [h](const CLabelSlot& label) { return 0.8 * h * label.textLength; };
    return other.x <= slot.x + width(slot) && slot.x <= other.x + width(other) &&
           other.y - 1.5 * h <= slot.y && slot.y <= other.y + 0.5 * h;
}

/// The place kept for a line that drew no label.
bool IsBlank(const CLabelSlot& slot) {
    return slot == CLabelSlot{};
}

}  // namespace

int CDrawerTable::NextLabelUnder(const CLabelSlot& slot, double h, int before) const {
    const auto meets = [&](int line) {
        return RunsInto(slot, m_labels[static_cast<std::size_t>(line)], h);
    };
    LabelIndex::Cells columns;
    const bool filed = std::isfinite(h) && h > 0 && std::isfinite(slot.x) &&
                       std::isfinite(slot.y) &&
                       m_labelIndex.ColumnsNear(slot.x, slot.textLength, h, columns);
    if (!filed) {
        // Where a size or a place is no number, only a walk over every label is sure.
        for (int line = before - 1; line >= 0; --line) {
            if (!IsBlank(m_labels[static_cast<std::size_t>(line)]) && meets(line))
                return line;
        }
        return -1;
    }
    int found = m_labelIndex.HighestMeeting(columns, m_labelIndex.RowBelow(slot.y - 0.5 * h),
                                            m_labelIndex.RowAbove(slot.y + 1.5 * h), before, meets);
    for (const int line : m_labelIndex.Loose()) {
        if (line < before && line > found && meets(line))
            found = line;
    }
    return found;
}

void CDrawerTable::PlaceLabel(CLabelSlot slot, double h) {
    // Walking down from the last label, each label it lands on raises it by one more text height
    // than that label's stack. It only ever rises, so the next label it lands on is the highest
    // below the last one that it meets where it stands now.
    CLabelSlot* below = nullptr;
    const int before = static_cast<int>(m_labels.size());
    for (int line = NextLabelUnder(slot, h, before); line >= 0;
         line = NextLabelUnder(slot, h, line)) {
        CLabelSlot& other = m_labels[static_cast<std::size_t>(line)];
        if (below)
            --below->stacked;
        ++other.stacked;
        slot.y = other.y + other.stacked * h;
        below = &other;
    }
    // The lines before it that drew no label keep an empty place, which no label is raised over.
    m_labels.resize(static_cast<std::size_t>(m_currentLine));
    m_labels.push_back(slot);
    if (!IsBlank(slot))
        m_labelIndex.Add(m_currentLine, slot.x, slot.y, slot.textLength, h);
}

}  // namespace kep
