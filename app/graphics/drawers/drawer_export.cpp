// What each kind of figure adds to a drawing file. The entities carry the figure's points as they
// are stored, in the meaning the drawer table gives them; the DXF writer picks what it needs.
#include <cstddef>
#include <utility>

#include "app/graphics/drawers/drawer_kinds.h"
#include "app/graphics/drawers/drawer_table.h"
#include "engine/tools/finders/tool.h"
#include "platform/text/text.h"

namespace kep {
namespace {

/// A drawing file keeps 11 characters of a name.
constexpr std::size_t kMostNameCharacters = 11;

void CopyPoint(EntityValues& to, int toPoint, const EntityValues& from, int fromPoint) {
    for (int axis = 0; axis < 3; ++axis)
        to[static_cast<std::size_t>((toPoint - 1) * 3 + axis)] =
            from[static_cast<std::size_t>((fromPoint - 1) * 3 + axis)];
}

/// A nameless line from point `start` to point `end` of the figure.
CEntity LineBetween(const CDraw& figure, int start, int end) {
    CEntity line;
    line.m_wType = EntityType::Line;
    CopyPoint(line.m_fValue, 2, figure.m_fValue, start);
    CopyPoint(line.m_fValue, 3, figure.m_fValue, end);
    return line;
}

}  // namespace

void CFeatureDrawer::ExportItem(const CDraw& figure, std::vector<CEntity>& entities) {
    CEntity copy;
    copy.m_wType = figure.m_wType;
    copy.m_strName = Left(figure.m_strName, kMostNameCharacters);
    copy.m_fValue = figure.m_fValue;
    entities.push_back(std::move(copy));
}

void CFeatureDrawer::ExportTool(const CTool& tool, double z, std::vector<CEntity>& entities) {
    for (std::size_t i = 1; i < tool.m_pEdge.size(); ++i) {
        const EdgeStruct& from = tool.m_pEdge[i - 1];
        const EdgeStruct& to = tool.m_pEdge[i];
        CEntity line;
        line.m_wType = EntityType::Line;
        line.m_fValue[3] = static_cast<float>(from.x);
        line.m_fValue[4] = static_cast<float>(from.y);
        line.m_fValue[5] = static_cast<float>(z);
        line.m_fValue[6] = static_cast<float>(to.x);
        line.m_fValue[7] = static_cast<float>(to.y);
        line.m_fValue[8] = static_cast<float>(z);
        entities.push_back(std::move(line));
    }
}

void CAngleDrawer::ExportItem(const CDraw& figure, std::vector<CEntity>& entities) {
    CFeatureDrawer::ExportItem(figure, entities);
    entities.push_back(LineBetween(figure, 3, 2));
}

void CSlotDrawer::ExportItem(const CDraw& figure, std::vector<CEntity>& entities) {
    entities.push_back(LineBetween(figure, 1, 2));
    entities.push_back(LineBetween(figure, 3, 2));
    entities.push_back(LineBetween(figure, 3, 4));
    entities.push_back(LineBetween(figure, 1, 4));
}

void CDrawerTable::ExportItem(const CDraw& figure, std::vector<CEntity>& entities) {
    if (CFeatureDrawer* drawer = DrawerOf(figure))
        drawer->ExportItem(figure, entities);
}

void CDrawerTable::ExportTool(const CTool& tool, double z, std::vector<CEntity>& entities) {
    if (CFeatureDrawer* drawer = ToolDrawer())
        drawer->ExportTool(tool, z, entities);
}

}  // namespace kep
