// One pass of drawing a tool, from wiping the last drawing to showing the new one.
//
// A camera that draws itself takes image pixels and scales them; any other is drawn on in the
// pixels of the display. The painter works in whichever applies, so a tool describes its figure
// once: it starts from `Pos`, `GetSize` and `ToDisplay`, and passes on only what they gave.
// Directions are eighths of a turn; lengths are pixel widths, and are drawn true to the ratio.
#pragma once

#include <array>
#include <cmath>
#include <optional>

#include "devbase/util/numeric.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "platform/drawing/surface.h"

namespace kep {

class CEngine;
class CToolOutline;
class CVision;

/// The handle by which a tool is turned, in the tool's frame, `along` its direction.
constexpr Rect RotateHandleBox(int along) {
    return Rect::Around({along, 0}, 6, 6);
}

/// The corners of a box that is given in a frame about `center`, turned by `direction`.
std::array<Point, 4> TurnedCorners(Point center, const Rect& box, double direction, double ratio);

/// `round_to_int(scale * value)`, the same integer for every input, but cheap where the product
/// lies well inside `int`: a result's edge points are drawn by the hundred on every pass.
inline int ScaledPixel(double scale, double value) {
    constexpr double kWellInside = 1 << 30;
    const double scaled = scale * value;
    const double shifted = scaled + 0.5;
    if (!(std::abs(shifted) < kWellInside)) [[unlikely]]
        return round_to_int(scaled);
    const int cut = static_cast<int>(shifted);
    return static_cast<double>(cut) > shifted ? cut - 1 : cut;
}

class ToolPainter {
public:
    static constexpr int kArrowStroke = 20;

    /// `result` holds what was found, where it lies in the picture.
    ToolPainter(CEngine& engine, const CTool& tool, CToolOutline& outline, const CTool& result,
                bool isFresh);
    ~ToolPainter();
    ToolPainter(const ToolPainter&) = delete;
    ToolPainter& operator=(const ToolPainter&) = delete;

    // The pass

    /// Whether the coordinates are those of a scaled or shifted display.
    bool IsScaled() const { return m_isScaled; }
    double Scale() const { return m_scale; }
    double Ratio() const { return m_ratio; }
    /// A camera that shrinks the drawing loses thin lines, so figures are drawn again a pixel off.
    bool NeedsDoubleLines() const;
    /// The same, but a running program does not spend the time.
    bool NeedsDoubleLinesAtRest() const;
    /// Whether a search has succeeded since the last drawing.
    bool HasFreshResult() const { return m_isFresh; }
    /// Also true for a camera that keeps the last result on show.
    bool ShowsResult() const;
    const CTool& Result() const { return m_result; }

    // From image pixels

    Point Pos() const { return ToDisplay(m_tool.GetPos()); }
    ToolSize GetSize() const { return {ToDisplay(m_tool.m_wSizeX), ToDisplay(m_tool.m_wSizeY)}; }
    int ToDisplay(int length) const { return RoundToPixel(m_scale * length); }
    Point ToDisplay(Point pixel) const { return {ToDisplay(pixel.x), ToDisplay(pixel.y)}; }
    /// To the nearest pixel.
    Point ToDisplay(EdgeStruct point) const;
    /// The point `length` from `from` in a direction.
    Point Towards(Point from, double direction, double length) const;

    // Figures

    void DrawPixel(Point at);
    void DrawLine(Point from, Point to);
    /// Counter-clockwise, in degrees.
    void DrawArc(Point center, int radius, double from = 0.0, double to = kDegreesPerTurn);
    /// A scanned rectangle, `size.x` to either side along the direction: solid along the scan, and
    /// with a dot for each scan line at both ends. With a `size.y` of 0 it is one line.
    void DrawRect(Point center, ToolSize size, double direction);
    /// The same with the dots on top and below, before it is turned by `angle` radians.
    void DrawRect(const Rect& rect, double angle = 0.0);
    /// Four solid sides; see `TurnedCorners`.
    void DrawBox(Point center, const Rect& box, double direction);
    /// Four solid sides of a rectangle that is given in image pixels.
    void DrawRectScaled(const Rect& rect);
    /// The same in the pixels of this pass.
    void DrawFrame(const Rect& rect);
    void DrawPlus(Point center, int arm);
    /// An arrow head that points in a direction.
    void DrawArrow(Point tip, double direction, int stroke = kArrowStroke);

    // The parts of a tool

    /// The tool's own scanned rectangle.
    void DrawScanArea();
    void DrawHandles();
    /// At the start of the middle scan line.
    void DrawRotateHandle();
    /// The record's guide length, from the tool along the edge; to the right of the scan if above
    /// 0.
    void DrawGuideLine();
    /// The scan direction, on the edge that was found or where the tool expects it.
    void ShowArrow();
    void DrawEdgePoints();
    /// About the result's centre; `radius` is in image pixels, and the angles are degrees.
    void DrawFittedCircle(double radius, double from = 0.0, double to = kDegreesPerTurn);
    /// A cross on the record's centre, and its points as single pixels.
    void Marker();

private:
    CVision& Camera() const;
    bool CameraDrawsItself() const;
    Point ArrowTip() const;
    void DrawScanDots(Point from, Point to, int width);

    CEngine& m_engine;
    const CTool& m_tool;
    CToolOutline& m_outline;
    const CTool& m_result;
    bool m_isFresh;
    bool m_isScaled;
    double m_scale;
    double m_ratio;
    /// On a window that keeps what is drawn, the same tool drawn again over itself is not drawn.
    Surface::Figure m_figure;
};

}  // namespace kep
