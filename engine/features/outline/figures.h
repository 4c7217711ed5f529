// The figures in which steps appear in the graphics views. Each takes the step's name, and all but
// the outline lie about the step's point.
#pragma once

#include <array>
#include <span>

#include "devbase/entity.h"
#include "engine/geometry/point.h"

namespace kep {

/// The type and the name, for a figure whose values the caller fills in.
void BeginFigure(CItem& item, EntityType type);

void DrawPoint(CItem& item);
void DrawCircle(CItem& item, double diameter);

/// Counter-clockwise, in radians.
struct ArcSweep {
    double start = 0;
    double end = 0;
};
void DrawArc(CItem& item, double diameter, ArcSweep sweep);
/// That of the figure as it stands.
ArcSweep DrawnSweep(const CItem& item);

void DrawLine(CItem& item, const CDPoint& from, const CDPoint& to);
/// As much of the step's line as `points` reach along the axis that it runs nearest to.
void DrawLineOver(CItem& item, std::span<const CDPoint> points);
/// As much of the step's line in space as lies within `reach` of its point.
void DrawAxis(CItem& item, double reach);

void DrawOutline(CItem& item, EntityType type, const std::array<CDPoint, 4>& corners);
/// The patch of the step's plane that lies over `points`. A plane taken from one source has none.
void DrawPlaneOver(CItem& item, std::span<const CDPoint> points);

}  // namespace kep
