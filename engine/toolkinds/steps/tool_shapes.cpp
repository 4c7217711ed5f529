// What the step of each type of tool is to later steps, and which of the tool's results it keeps.

#include <array>
#include <numbers>
#include <vector>

#include "engine/engine.h"
#include "engine/geometry/line.h"
#include "engine/toolkinds/steps/tool_base_feature.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/region/area_finder.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

// With five edge points, a step being taught keeps the line that the tool itself fitted, while a
// run fits a new one through the five.
constexpr int kFewestPointsTaught = 6;
constexpr int kFewestPointsRun = 5;
/// Value 0 of a step that gives a line.
constexpr double kLineMark = 3.0;

// The defaults are what ShapeOf returns for a type it does not list: the plain tool name and no
// further kinds.
struct Shape {
    NameSlot name = NameSlot::Tool;
    KindMask gives{};  ///< Beside a point and the tool's edge points.
};

Shape AreaShapeOf(const CTool& tool) {
    using enum KindBit;
    // The comparison relies on the order of AreaMode: whatever comes before Histogram counts as a
    // measured area. A mode added there would be given the Area and Value kinds.
    const auto mode = tool.GetEdgeType<AreaMode>();
    if (mode < AreaMode::Histogram)
        return {NameSlot::Area, {AreaTool, Area, Value}};
    if (mode == AreaMode::Histogram)
        return {NameSlot::Histogram, {AreaTool, Histogram}};
    if (mode == AreaMode::Count)
        return {NameSlot::Count, {AreaTool, Count}};
    return {NameSlot::Point, {AreaTool}};
}

Shape ShapeOf(const CTool& tool) {
    using enum KindBit;
    switch (tool.m_wType) {
    case ToolType::Crosshair:
    case ToolType::Focus:
    case ToolType::CrossTarget:
    case ToolType::RectTarget:
    case ToolType::CircleTarget:
    case ToolType::Scan: return {NameSlot::Point};
    case ToolType::Edge: return {NameSlot::Point, {EdgeTool}};
    case ToolType::Circle: return {NameSlot::Circle, {Circle, CircleTool, Area, Value}};
    case ToolType::Arc: return {NameSlot::Arc, {Circle, CircleTool, Area, Value}};
    case ToolType::Linewidth: return {NameSlot::Width, {Linewidth, Value}};
    case ToolType::Area: return AreaShapeOf(tool);
    case ToolType::Slot: return {NameSlot::Slot, {Slot, Area, Value}};
    case ToolType::Ellipse: return {NameSlot::Ellipse, {Ellipse, Area, Value}};
    // The only type whose kinds depend on the fit: least squares makes it a Ball, another fit a
    // BallGrid.
    case ToolType::Ball:
        return {
            NameSlot::BallTool,
            {Ellipse, Area, Value, tool.GetCircle() == CircleFit::LeastSquares ? Ball : BallGrid}};
    default: return {};
    }
}

/// From the full axes.
double EllipseArea(double major, double minor) {
    // Axes of 4 and 2 give 2 pi. Equal axes give the circle, so the round tools pass their
    // diameter twice: 2 and 2 give pi.
    return std::numbers::pi / 4 * major * minor;
}

/// Values that a type does not give stay as they are.
void TakeValues(std::array<double, 4>& values, const CTool& tool) {
    // Slot 0 holds the main size and slot 3 the enclosed area; slots 1 and 2 differ by type. The
    // accessors of ToolStep read these positions, so the order here must match theirs.
    switch (tool.m_wType) {
    case ToolType::Circle: {
        const CircleToolResult circle{tool};
        const double diameter = circle.Diameter();
        values = {diameter, circle.Circularity(), 0.0, EllipseArea(diameter, diameter)};
        break;
    }
    case ToolType::Arc: {
        const ArcToolResult arc{tool};
        const double diameter = arc.Diameter();
        values = {diameter, arc.Circularity(), 0.0, EllipseArea(diameter, diameter)};
        break;
    }
    case ToolType::Ball: {
        const BallToolResult ball{tool};
        const double diameter = ball.Diameter();
        // The area comes from the fitted diameter, not from the two axes beside it.
        values = {diameter, ball.Major(), ball.Minor(), EllipseArea(diameter, diameter)};
        break;
    }
    case ToolType::Ellipse: {
        const EllipseToolResult ellipse{tool};
        values = {ellipse.Major(), ellipse.Minor(), ellipse.Angle(),
                  EllipseArea(ellipse.Major(), ellipse.Minor())};
        break;
    }
    case ToolType::Linewidth: {
        const LineWidthToolResult width{tool};
        // The right side is built in full before it is assigned, so values[3] puts the old area
        // back.
        values = {width.MeanWidth(), width.Narrowest(), width.Widest(), values[3]};
        break;
    }
    case ToolType::Slot: {
        const SlotToolResult slot{tool};
        values = {slot.Width(), slot.Height(), values[2], slot.Area()};
        break;
    }
    case ToolType::Area: {
        const AreaToolResult area{tool};
        const auto mode = tool.GetEdgeType<AreaMode>();
        const double count =
            mode == AreaMode::Histogram ? area.MostFrequentGrey() : area.PixelCount();
        const bool counts = mode == AreaMode::Histogram || mode == AreaMode::Count;
        // Slot 0 is the most frequent grey in Histogram mode, the pixel count in Count mode and
        // otherwise the area, which then stands in slots 0 and 3 alike.
        values = {counts ? count : area.Area(), values[1], values[2], area.Area()};
        break;
    }
    default: break;
    }
}

}  // namespace

// Sets up the step anew from its tool: prompt, name, kinds and values. UpdateItemFromTool later
// refreshes only the results. Without a tool record the item stays untouched.
void CToolBaseFeature::SetItemFromTool(CItem& item) {
    const CTool* tool = Engine().GetTool(item.m_dwTool);
    if (!tool)
        return;
    ToolStep step{item};
    const Shape shape = ShapeOf(*tool);
    item.m_strText = Engine().GetToolPromptString();
    item.m_wNameIndex = shape.name;
    // This replaces the whole mask, so kinds left from an earlier tool type are gone. Point and
    // ImageTool therefore have to be added after it.
    item.m_dwKind = shape.gives;
    item.Set({KindBit::Point, KindBit::ImageTool});
    TakeValues(item.m_dValue, *tool);

    switch (tool->m_wType) {
    case ToolType::Edge:
        // An edge tool with pole 0, or one whose points cannot be fitted, stays a point: the Line
        // kind and name are given only once TakeLine has stored a line.
        if (tool->m_wPole != 0 && TakeLine(item, *tool, kFewestPointsTaught)) {
            item.Set(KindBit::Line);
            item.m_wNameIndex = NameSlot::Line;
            // TakeValues has no case for Edge, so the mark outlasts later updates.
            item.m_dValue[0] = kLineMark;
        }
        break;
    case ToolType::Circle:
    case ToolType::Arc:
        step.SetSector(DirectionToRadians(tool->m_dStartAngle),
                       DirectionToRadians(tool->m_dEndAngle));
        step.SetSpecialFit(tool->GetCircle() != CircleFit::LeastSquares);
        break;
    case ToolType::Linewidth:
    case ToolType::Slot: step.SetSpecialFit(tool->GetEdgeType() != EdgeType::Mean); break;
    default: break;
    }
}

void CToolBaseFeature::UpdateItemFromTool(CItem& item) {
    const CTool* tool = Engine().GetTool(item.m_dwTool);
    if (!tool)
        return;
    TakeValues(item.m_dValue, *tool);
    // A step that already is a line is taken again however few edges were found; with fewer than
    // five points it gets the tool's own fit. Another edge step needs at least five edges. If the
    // new fit fails, the item keeps its former line.
    if (tool->m_wType == ToolType::Edge &&
        (item.Has(KindBit::Line) || tool->GetEdgeTotal() >= kFewestPointsRun))
        TakeLine(item, *tool, kFewestPointsRun);
}

// Starts from the line that the tool fitted and replaces it by a fit through the gathered points
// when there are enough of them. Only then is the straightness worked out. On false nothing has
// been written to the item.
bool CToolBaseFeature::TakeLine(CItem& item, const CTool& tool, int fewestPoints) const {
    const EdgeLine fitted = LineToolResult{tool}.Line();
    CDLine line{fitted.a, fitted.b, fitted.c};
    if (const std::vector<CDPoint> points = GatherPoints(item);
        std::ssize(points) >= fewestPoints) {
        if (!line.Fit(points, ProjectionPlane::XY))
            return false;
        line.Straightness(points, ProjectionPlane::XY);
    }
    line.SetLine(item);
    return true;
}

}  // namespace kep
