/*
 * Gathers the figures of the part program into one list for a drawing file. ProgramEntities walks
 * the program line by line, filters each step by the type of its figure, and lets the drawer table
 * append what the step draws. Edge points come just before the figure of their own step, and laser
 * points follow after the whole program.
 */
#include "app/cad/cad_export.h"

#include <cstddef>

#include "app/graphics/drawers/drawer_table.h"
#include "cad/figures.h"
#include "engine/core/records/item.h"
#include "engine/core/records/point_objects.h"
#include "engine/core/step_kind.h"
#include "engine/devices/laser_line.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/tools/finders/tool.h"

namespace kep {
namespace {

// Tests a range of the enumeration, as the next function does, so both depend on the order of its
// values. A type in neither range is exported whatever the choice says.
bool IsFeatureFigure(EntityType type) {
    return type >= EntityType::Point && type <= EntityType::Circle;
}

/// The ellipse goes with the dimensions, as the measurements that draw it do.
bool IsToleranceFigure(EntityType type) {
    return type == EntityType::Ellipse ||
           (type >= EntityType::Angle && type <= static_cast<EntityType>(15));
}

CEntity LaserPoint(double x, double y, double z) {
    CEntity point;
    point.m_wType = EntityType::Point;
    SetValues(point, kPointValue, x, y, z);
    return point;
}

void AddLaserLines(CEngine& engine, std::vector<CEntity>& entities) {
    // The index also places the line in y, so a missing line leaves a gap and does not move the
    // later ones up.
    for (int index = 0; index < engine.GetLaserLineTotal(); ++index) {
        const CLaserLine* line = engine.GetLaserLine(index);
        if (!line)
            continue;
        for (int i = 0; i < line->GetSize(); ++i) {
            if (line->GetDataType() == LaserData::Values) {
                if (!line->HasReading(i))
                    continue;
                entities.push_back(LaserPoint(i * line->GetSpacing(), index * line->GetSpacing(),
                                              line->HeightAt(i)));
            } else if (const CPointObj4* point = line->GetAt(i)) {
                // Here the point brings its own x and y, but the height still comes from the line.
                entities.push_back(LaserPoint(point->x, point->y, line->HeightAt(i)));
            }
        }
    }
}

}  // namespace

std::vector<CEntity> ProgramEntities(CEngine& engine, CDrawerTable& drawers,
                                     const CadExportChoice& choice) {
    std::vector<CEntity> entities;
    for (int line = 0; line < engine.GetTotal(); ++line) {
        CItem* item = engine.GetItem(line);
        if (!item)
            continue;
        const bool toolStep =
            item->m_wKind == StepKind::Tool || item->m_wKind == StepKind::RelativeTool;
        // Stands before the filter below, so that a tool step gives its edge points even when its
        // own figure is left out.
        if (choice.edgePoints && toolStep) {
            if (const CTool* tool = engine.GetTool(item->m_dwTool))
                drawers.ExportTool(*tool, PointOf(*item).z, entities);
        }
        const EntityType type = item->m_Draw.m_wType;
        if ((IsFeatureFigure(type) && !choice.features) ||
            (IsToleranceFigure(type) && !choice.tolerances))
            continue;
        // Must precede ExportItem, which is handed this record. The number is written into the
        // program's own item and stays there; lines count from 0.
        item->m_Draw.m_nNumber = line;
        drawers.ExportItem(item->m_Draw, entities);
    }
    if (choice.laserLines)
        AddLaserLines(engine, entities);
    return entities;
}

}  // namespace kep
