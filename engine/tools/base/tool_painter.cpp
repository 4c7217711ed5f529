/*
 * Draws a tool in one pass that lasts as long as the painter lives: the constructor wipes the last
 * graph and starts the camera's drawing activity, and the destructor stops it. The constructor
 * also settles whether the pass works in image pixels or display pixels, and the scale it stores
 * then feeds the conversions that follow. The larger figures are built up from lines, pixels and
 * arcs, which go to the engine. The colour is shared state on the camera, so a method that changes
 * it has to put the tool's colour back.
 */
#include "engine/tools/base/tool_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "devbase/util/constants.h"
#include "devbase/util/numeric.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/outline/tool_outline.h"
#include "engine/tools/tool_display.h"
#include "platform/drawing/view_window.h"

namespace kep {
namespace {

// A scale of 1.0005 still counts as unscaled, one of 1.002 does not.
constexpr double kScaleTolerance = 0.001;
constexpr int kFirstKindKeepingResults = 20;
constexpr int kMarkerArm = 10;
constexpr int kEdgePointArm = 2;

using Corners = std::array<Point, 4>;

// A camera without a window gets an empty figure, so the pass still runs.
Surface::Figure FigureOn(const CVision& camera) {
    ViewWindow* window = camera.GetWnd();
    return window ? Surface::Figure{window->Client()} : Surface::Figure{};
}

bool IsScaledOrShifted(const ToolDisplay& display) {
    return display.offset != Point{} || std::abs(display.scale - 1.0) > kScaleTolerance;
}

/// Puts sides that are within `slack` of an axis onto it, where they would show a lone step.
Corners Straightened(Corners c, int slack) {
    const auto align = [slack](int& coordinate, int with) {
        // With a slack of 2, a coordinate of 101 beside 99 becomes 99, while 102 stays.
        if (std::abs(coordinate - with) <= slack)
            coordinate = with;
    };
    // Sides 0-3 and 1-2 are tested for upright, 0-1 and 2-3 for level. Corner 0 stays put, and no
    // coordinate is written twice, so the order of these calls is free.
    align(c[3].x, c[0].x);
    align(c[2].x, c[1].x);
    align(c[1].y, c[0].y);
    align(c[3].y, c[2].y);
    return c;
}

}  // namespace

// The corners go round the box from its top left by way of the top right. `DrawBox` and
// `Straightened` depend on this order to know which corners share a side.
Corners TurnedCorners(Point center, const Rect& box, double direction, double ratio) {
    const auto at = [&](int along, int across) {
        return center + TurnedOffset(along, across, direction, ratio);
    };
    return {at(box.left, box.top), at(box.right, box.top), at(box.right, box.bottom),
            at(box.left, box.bottom)};
}

// The initializers lean on the order in which the class declares its members: `m_isScaled` asks
// the camera through `m_engine`, and `m_scale` reads `m_isScaled`. For a camera that draws itself
// the scale stays 1.0, so image pixels pass through unchanged.
ToolPainter::ToolPainter(CEngine& engine, const CTool& tool, CToolOutline& outline,
                         const CTool& result, bool isFresh)
    : m_engine{engine},
      m_tool{tool},
      m_outline{outline},
      m_result{result},
      m_isFresh{isFresh},
      m_isScaled{IsScaledOrShifted(engine.GetToolDisplay()) && !CameraDrawsItself()},
      m_scale{m_isScaled ? engine.GetImageScale() : 1.0},
      m_ratio{engine.GetRatio()},
      m_figure{FigureOn(engine.ToolCamera())} {
    CVision& camera = Camera();
    camera.SetDrawType(0);
    camera.SetLineType(LineType::Solid);
    camera.SetColor(tool.m_wColor);
    camera.ClearGraph(false);
    camera.Start(CameraActivity::DrawTool);
}

// `m_figure` is a member, so it is released after this body has stopped the camera.
ToolPainter::~ToolPainter() {
    Camera().Stop(CameraActivity::DrawTool);
}

CVision& ToolPainter::Camera() const {
    return m_engine.ToolCamera();
}

bool ToolPainter::CameraDrawsItself() const {
    return Camera().GetClearType() >= CameraKind::DrawsItself;
}

bool ToolPainter::NeedsDoubleLines() const {
    return CameraDrawsItself() && m_engine.GetImageScale() < 1.0;
}

bool ToolPainter::NeedsDoubleLinesAtRest() const {
    return NeedsDoubleLines() && !m_engine.GetRunFlag();
}

// On a scaled or shifted display a result that is not fresh stays hidden, whatever the kind of
// camera.
bool ToolPainter::ShowsResult() const {
    return m_isFresh || (!m_isScaled && Camera().GetClearType() >= kFirstKindKeepingResults);
}

// The scale alone is applied; the display's offset is not added.
Point ToolPainter::ToDisplay(EdgeStruct point) const {
    return {ScaledPixel(m_scale, point.x), ScaledPixel(m_scale, point.y)};
}

// A negative length leads backwards, which `ArrowTip` uses to reach the start of the scan.
Point ToolPainter::Towards(Point from, double direction, double length) const {
    return from + TurnedOffset(length, 0, direction, m_ratio);
}

void ToolPainter::DrawPixel(Point at) {
    m_engine.ToolDrawPixel(at.x, at.y);
}

void ToolPainter::DrawLine(Point from, Point to) {
    m_engine.ToolDrawLine(from.x, from.y, to.x, to.y);
}

void ToolPainter::DrawArc(Point center, int radius, double from, double to) {
    m_engine.ToolDrawArc(center.x, center.y, radius, TruncateToPixel(radius / m_ratio), from, to);
}

void ToolPainter::DrawPlus(Point center, int arm) {
    DrawLine(center - Point{arm, 0}, center + Point{arm, 0});
    DrawLine(center - Point{0, arm}, center + Point{0, arm});
}

void ToolPainter::DrawRect(Point center, ToolSize size, double direction) {
    const auto at = [&](int along, int across) {
        return center + TurnedOffset(along, across, direction, m_ratio);
    };
    // Without a height both long sides would coincide and there would be no ends to dot.
    if (size.y == 0) {
        DrawLine(at(size.x, 0), at(-size.x, 0));
        return;
    }
    // The scan runs from `-size.x` to `size.x`, hence the names start and end.
    const auto [endRight, startRight, startLeft, endLeft] = Straightened(
        {at(size.x, size.y), at(-size.x, size.y), at(-size.x, -size.y), at(size.x, -size.y)}, 2);
    DrawLine(endRight, startRight);
    DrawLine(startLeft, endLeft);
    // `size.y` is half the extent across. In an image 640 wide the limit is 426, so a half extent
    // of 425 still gets its dots and one of 426 shows the two long sides alone.
    if (size.y < 2 * Camera().GetImageWidth() / 3) {
        DrawScanDots(startRight, startLeft, 2 * size.y);
        DrawScanDots(endRight, endLeft, 2 * size.y);
    }
}

// Dot `i` lies `i / (width - 1)` of the way, so the first is on `from`, and with an interval of 1
// the last is on `to`. The interval must be above 0 for the loop to end. A width of 0 draws
// nothing and so does not reach the division.
void ToolPainter::DrawScanDots(Point from, Point to, int width) {
    const EdgeStruct side = ToEdge(to - from);
    for (int i = 0; i < width; i += m_tool.GetScanInterval())
        DrawPixel(from + TruncateToPixel(i * side / (width - 1)));
}

// Height is passed as the extent along the scan and width as the one across, and the quarter turn
// makes up for the swap.
void ToolPainter::DrawRect(const Rect& rect, double angle) {
    DrawRect(rect.Center(), {rect.Height() / 2, rect.Width() / 2},
             RadiansToDirection(angle) + kQuarterTurn);
}

void ToolPainter::DrawBox(Point center, const Rect& box, double direction) {
    const Corners c = Straightened(TurnedCorners(center, box, direction, m_ratio), 1);
    DrawLine(c[0], c[1]);
    DrawLine(c[2], c[1]);
    DrawLine(c[2], c[3]);
    DrawLine(c[0], c[3]);
}

// Each corner is converted by itself, so rectangles that share an edge in the image still share it
// on the display.
void ToolPainter::DrawRectScaled(const Rect& rect) {
    const auto [left, top] = ToDisplay(rect.TopLeft());
    const auto [right, bottom] = ToDisplay(rect.BottomRight());
    DrawFrame({left, top, right, bottom});
}

void ToolPainter::DrawFrame(const Rect& rect) {
    const auto [left, top, right, bottom] = rect;
    DrawLine({left, top}, {right, top});
    DrawLine({right, top}, {right, bottom});
    DrawLine({right, bottom}, {left, bottom});
    DrawLine({left, bottom}, {left, top});
}

// One unit of direction is 45 degrees, so the two strokes open at a right angle behind the tip.
void ToolPainter::DrawArrow(Point tip, double direction, int stroke) {
    for (const double side : {1.0, -1.0})
        DrawLine(tip, tip - TurnedOffset(stroke, 0, direction + side));
}

void ToolPainter::DrawScanArea() {
    const ToolSize size = GetSize();
    DrawRect(Pos(), size, m_tool.m_dDirection);
    if (NeedsDoubleLinesAtRest())
        DrawRect(Pos(), {size.x + 1, size.y + 1}, m_tool.m_dDirection);
}

void ToolPainter::DrawHandles() {
    if (!m_engine.IfToolsFollowMouse())
        return;
    // Both ways of showing the handles work from the outline, so it has to take over this tool
    // first.
    m_outline.Update(m_tool);
    if (CameraDrawsItself())
        m_outline.ShowHandles(Camera());
    else
        m_outline.DrawHandles(Camera().GetWnd());
}

// The distance from the centre follows the scale, but the box keeps its size in the pixels of the
// pass.
void ToolPainter::DrawRotateHandle() {
    if (m_engine.IfToolsFollowMouse())
        DrawBox(Pos(), RotateHandleBox(-GetSize().x), m_tool.m_dDirection);
}

void ToolPainter::DrawGuideLine() {
    const double pixelWidth = m_engine.GetControl().pixelX;
    if (std::abs(pixelWidth) <= kNearZero)
        return;
    // A straight tool keeps a length in `m_dStartAngle`. A length of 0.5 with pixels 0.001 wide is
    // 500 image pixels, or 250 at a scale of 0.5.
    const double pixels = m_scale * m_tool.m_dStartAngle / pixelWidth;
    const int length = m_isScaled ? RoundToPixel(pixels) : TruncateToPixel(pixels);
    if (length == 0)
        return;
    const Point end = Pos() + TurnedOffset(0, length, m_tool.m_dDirection, m_ratio);
    DrawLine(Pos(), end);
    m_engine.ToolDrawDot(end.x, end.y);
}

// A fresh result decides the tip before the settings do. Otherwise an edge tool points at the end
// of the scan where its edge type looks first, and other tools at their position.
Point ToolPainter::ArrowTip() const {
    if (m_isFresh)
        return TruncateToPixel(m_scale * m_result.GetCenter());
    if (m_tool.m_wType != ToolType::Edge)
        return Pos();
    switch (m_tool.GetEdgeType()) {
    case EdgeType::Nearest: return Towards(Pos(), m_tool.m_dDirection, -GetSize().x);
    case EdgeType::Farthest: return Towards(Pos(), m_tool.m_dDirection, GetSize().x);
    case EdgeType::Averaged: return m_isScaled ? Pos() : TruncateToPixel(m_tool.GetCenter());
    default: return Pos();
    }
}

void ToolPainter::ShowArrow() {
    const Point tip = ArrowTip();
    // On a scaled display three heads side by side make the arrow thicker.
    const int spread = m_isScaled ? 1 : 0;
    for (int dx = -spread; dx <= spread; ++dx)
        DrawArrow(tip + Point{dx, 0}, m_tool.m_dDirection);
}

// The result's points are gathered and sent in one call, except where each is drawn as a plus. An
// empty result returns before the colour is touched.
void ToolPainter::DrawEdgePoints() {
    if (m_result.m_pEdge.empty())
        return;
    const ToolDisplay& display = m_engine.GetToolDisplay();
    Camera().SetColor(ToolColor::Cyan);
    Camera().SetColor(display.edgeColor);

    std::vector<Point> pixels;
    if (display.edgeType == 0) {
        pixels.resize(m_result.m_pEdge.size());
        std::ranges::transform(m_result.m_pEdge, pixels.begin(), [this](EdgeStruct edge) {
            return Point{ScaledPixel(m_scale, edge.x), ScaledPixel(m_scale, edge.y)};
        });
    } else {
        // A camera that draws itself gets five pixels for each point, in the shape of an x.
        pixels.reserve(m_result.m_pEdge.size() * 5);
        for (const EdgeStruct edge : m_result.m_pEdge) {
            const auto [x, y] = ToDisplay(edge);
            if (CameraDrawsItself())
                pixels.insert(
                    pixels.end(),
                    {{x, y}, {x - 1, y + 1}, {x + 1, y - 1}, {x - 1, y - 1}, {x + 1, y + 1}});
            else
                DrawPlus({x, y}, kEdgePointArm);
        }
    }
    // The list is still empty when the points were drawn as pluses.
    if (!pixels.empty())
        m_engine.ToolDrawPixels(pixels);
    Camera().SetColor(m_tool.m_wColor);
}

// Unlike `DrawArc`, this scales the radius itself, and rounds each half axis from the unrounded
// product.
void ToolPainter::DrawFittedCircle(double radius, double from, double to) {
    const auto [x, y] = ToDisplay(m_result.GetCenter());
    m_engine.ToolDrawArc(x, y, round_to_int(m_scale * radius),
                         round_to_int(m_scale * radius / m_ratio), from, to);
}

// Centre and points come from the tool's own record, not the result, and are cut to whole pixels
// alike, so they keep their places relative to each other.
void ToolPainter::Marker() {
    DrawPlus(TruncateToPixel(m_scale * m_tool.GetCenter()), kMarkerArm);
    for (const EdgeStruct edge : m_tool.m_pEdge)
        DrawPixel(TruncateToPixel(m_scale * edge));
}

}  // namespace kep
