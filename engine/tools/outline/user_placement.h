// A tool's place, as the user extension library is given it and gives it back.
#pragma once

#include "engine/tools/finders/tool.h"
#include "userext/user_records.h"

namespace kep {

/// The crosshair has room for one style of the user's, so only the library's first tool is used.
inline constexpr int kUserTool = 0;

inline USERTOOL_STRUCT UserPlacementOf(const CTool& tool) {
    const EdgeStruct position = ToEdge(tool.GetPos());
    return {.x = position.x,
            .y = position.y,
            .angle = tool.m_dDirection,
            .x1 = tool.m_wX,
            .y1 = tool.m_wY,
            .x2 = tool.m_wSizeX,
            .y2 = tool.m_wSizeY};
}

inline void TakeUserPlacement(CTool& tool, const USERTOOL_STRUCT& place) {
    tool.m_dDirection = place.angle;
    tool.SetPos({place.x1, place.y1});
    tool.SetSize(place.x2, place.y2);
}

}  // namespace kep
