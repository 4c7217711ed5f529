/*
 * Fills the `m_Draw` record of a step with the figure that stands for it in the graphics views.
 * Each function starts from `BeginFigure`, which sets type and name, and most add the step's point
 * as anchor before the values of their own shape. The functions that draw over points first work
 * out how far the step's line or plane has to reach, then hand the ends or corners to the plainer
 * ones. They read the step's geometry, so it must be calculated before they are called.
 */
#include "engine/features/outline/figures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ranges>

#include "engine/core/records/item.h"
#include "engine/geometry/item_geometry.h"
#include "engine/geometry/solids.h"
#include "engine/output/figure_values.h"

namespace kep {
namespace {

void BeginAtPoint(CItem& item, EntityType type) {
    BeginFigure(item, type);
    FigureView{item.m_Draw}.SetAnchor(PointOf(item));
}

}  // namespace

// Writes type and name only; values left by an earlier figure stay until the caller overwrites
// them.
void BeginFigure(CItem& item, EntityType type) {
    item.m_Draw.m_wType = type;
    item.m_Draw.m_strName = item.m_strName;
}

void DrawPoint(CItem& item) {
    BeginAtPoint(item, EntityType::Point);
}

void DrawCircle(CItem& item, double diameter) {
    BeginAtPoint(item, EntityType::Circle);
    RoundFigure{item.m_Draw}.SetRadius(diameter / 2);
}

void DrawArc(CItem& item, double diameter, ArcSweep sweep) {
    DrawCircle(item, diameter);
    CDraw& figure = item.m_Draw;
    // Must follow `DrawCircle`, which has just set the type to Circle.
    figure.m_wType = EntityType::Arc;
    figure.m_nMode = static_cast<int>(ProjectionPlaneOf(item));
    ArcFigure{figure}.SetAngles(sweep.start, sweep.end);
}

ArcSweep DrawnSweep(const CItem& item) {
    const ArcFigure arc{item.m_Draw};
    return {arc.StartAngle(), arc.EndAngle()};
}

void DrawLine(CItem& item, const CDPoint& from, const CDPoint& to) {
    BeginAtPoint(item, EntityType::Line);
    LineFigure{item.m_Draw}.SetEnds(from, to);
    // Half the length as seen in XY: ends at (0, 0, 0) and (3, 4, 12) give 2.5, whatever their Z.
    item.m_Draw.m_dSize = from.Distance(to, ProjectionPlane::XY) / 2;
}

void DrawLineOver(CItem& item, std::span<const CDPoint> points) {
    const CDLine line = LineOf(item);
    // `minmax` below has no defined result for an empty range, so without points only the anchor
    // is drawn.
    if (!line.IsValid() || points.empty())
        return BeginAtPoint(item, EntityType::Line);

    // Runs along the axis the line is nearest to, so that the other coordinate is found by
    // dividing by the larger coefficient. With a = 0 and b = 1 the line is followed along u, and
    // `GetX` is not asked.
    const bool shallow = std::abs(line.a) <= std::abs(line.b);
    const auto along = [&](const CDPoint& p) {
        return shallow ? p.In(line.plane).u : p.In(line.plane).v;
    };
    const auto pointAt = [&](double t) {
        // Starting from the step's point keeps its coordinate across the line's plane.
        CDPoint p = PointOf(item);
        p.SetIn(line.plane, shallow ? PlanePoint{t, line.GetY(t)} : PlanePoint{line.GetX(t), t});
        return p;
    };
    const auto [low, high] = std::ranges::minmax(points | std::views::transform(along));
    DrawLine(item, pointAt(low), pointAt(high));
}

void DrawAxis(CItem& item, double reach) {
    const CDPoint middle = PointOf(item);
    const auto ends = AxisOf(item).Intersect(CDSphere{middle, reach});
    // Without an intersection the line shrinks to the step's point.
    if (ends.empty())
        DrawLine(item, middle, middle);
    else
        DrawLine(item, ends.front(), ends.back());
}

void DrawOutline(CItem& item, EntityType type, const std::array<CDPoint, 4>& corners) {
    BeginFigure(item, type);
    OutlineFigure{item.m_Draw}.SetCorners(corners);
}

void DrawPlaneOver(CItem& item, std::span<const CDPoint> points) {
    if (item.m_arrName.size() == 1) {
        item.m_Draw.m_wType = EntityType::None;
        return;
    }
    if (points.empty())
        return BeginFigure(item, EntityType::Plane);

    const auto [left, right] = std::ranges::minmax(points | std::views::transform(&CDPoint::x));
    const auto [bottom, top] = std::ranges::minmax(points | std::views::transform(&CDPoint::y));
    // Height of the plane over a position: with a = 0.1, b = 0 and c = 1, x = 10 gives z = 2.
    const auto above = [plane = PlaneOf(item)](double x, double y) {
        return CDPoint{x, y, plane.a * x + plane.b * y + plane.c};
    };
    // The corners go round the rectangle; another order would cross its sides.
    DrawOutline(item, EntityType::Plane,
                {above(left, top), above(right, top), above(right, bottom), above(left, bottom)});
}

}  // namespace kep
