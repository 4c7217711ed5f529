// What each kind of figure adds to a drawing file. The entities carry the figure's points as they
// are stored, in the meaning their kinds give them; the DXF writer picks what it needs.
#include <cstddef>
#include <utility>

#include "app/graphics/drawers/drawer_kinds.h"
#include "app/graphics/drawers/drawer_table.h"
#include "cad/figures.h"
#include "engine/output/figure_values.h"
#include "engine/tools/finders/tool.h"
#include "platform/text/text.h"

namespace kep {
namespace {

/// A drawing file keeps 11 characters of a name.
constexpr std::size_t kMostNameCharacters = 11;

/// A figure's point, bit for bit as it is stored, at `first` of a drawing file's entity.
void PutPoint(CEntity& entity, EntityValue first, const FigurePoint& point) {
    SetValues(entity, first, point.x, point.y, point.z);
}

/// A nameless line of a drawing file from `start` to `end`.
CEntity LineBetween(const FigurePoint& start, const FigurePoint& end) {
    CEntity line;
    line.m_wType = EntityType::Line;
    PutPoint(line, kLineStartValue, start);
    PutPoint(line, kLineEndValue, end);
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
        SetValues(line, kLineStartValue, from.x, from.y, z);
        SetValues(line, kLineEndValue, to.x, to.y, z);
        entities.push_back(std::move(line));
    }
}

void CAngleDrawer::ExportItem(const CDraw& figure, std::vector<CEntity>& entities) {
    CFeatureDrawer::ExportItem(figure, entities);
    const auto ends = AngleFigure{figure}.Ends();
    // The line that joins the inner ends of the legs.
    entities.push_back(LineBetween(ends[2], ends[1]));
}

void CSlotDrawer::ExportItem(const CDraw& figure, std::vector<CEntity>& entities) {
    const auto corners = OutlineFigure{figure}.Corners();
    entities.push_back(LineBetween(corners[0], corners[1]));
    entities.push_back(LineBetween(corners[2], corners[1]));
    entities.push_back(LineBetween(corners[2], corners[3]));
    entities.push_back(LineBetween(corners[0], corners[3]));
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
