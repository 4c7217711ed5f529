// The part program as the figures of a drawing file, in inches, as the part graphics draw them.
#pragma once

#include <vector>

#include "devbase/entity.h"

namespace kep {

class CDrawerTable;
class CEngine;

struct CadExportChoice {
    bool edgePoints = false;  ///< the edge points of the tool steps, joined
    bool features = true;     ///< points, lines, arcs and circles
    bool tolerances = true;   ///< what the measurements draw
    bool laserLines = false;  ///< a point for every reading of every scan line
};

/// Every figure the choice lets through, in program order, each step's carrying its line.
std::vector<CEntity> ProgramEntities(CEngine& engine, CDrawerTable& drawers,
                                     const CadExportChoice& choice);

}  // namespace kep
