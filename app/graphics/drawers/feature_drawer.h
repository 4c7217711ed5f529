// The drawers of the part graphics: one object for each kind of figure a program step carries,
// which draws it with OpenGL and reports its extent. The views hand every figure to a drawer
// table (drawer_table.h), which finds the drawer of its kind.
//
// A drawer reads the figure's points as "drawn points": turned into the viewport's drawing frame
// (CEngine::GetDrawFrame) and moved by the viewport's offsets. Lengths are inches, and `u` below
// is the viewport's units per pixel.
//
// Without OpenGL a drawer draws on the canvas that its viewport record lends, in pixels: a point in
// the drawing frame lands at origin + (point - offset) x spans per pixel, y downwards. Such a
// record holds pixels per unit in its spans per pixel.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/geometry/point.h"
#include "engine/output/draw.h"
#include "platform/drawing/rect.h"

namespace kep {

class Canvas;
class CDrawerTable;
class CEngine;
class CKEDoc;
class CLaserLine;
class CPosObj;
class CTool;
struct VIEWPORT_STRUCT;

/// What a figure is, for the mask of what the part view shows (the setting "DrawFeature").
enum DrawerCategory : std::uint16_t {
    kReferenceFigures = 1,  ///< the origin's axes and the datum frames
    kFeatureFigures = 2,
    kDimensionFigures = 4,
    kToolFigures = 8,
};

/// Which viewport record the drawers use.
enum class DrawerMode { MainGraphics = 0, Cad = 1, Drawer = 2, Measure = 3, SmallGraphics = 4 };

/// How a label shows the figure's value, after its name.
enum class LabelValue { None = 0, Position = 1, Length = 4, Angle = 6 };

/// A box that figures widen. Minimums above maximums make an empty one.
struct DrawExtent {
    double minX, minY, maxX, maxY, minZ, maxZ;

    void TakeXY(double x, double y);
};

/// How measured points are joined to their nominal shape, and what lies beyond the limits.
inline constexpr std::array<float, 3> kDeviationColour{0, 0.5F, 0};
inline constexpr std::array<float, 3> kBeyondLimitColour{0.5F, 0, 0};

/// The band of a nominal shape that measured points should lie in, for the deviation drawings.
struct DeviationLimits {
    double first = 0;   ///< a circle's outer limit is its radius less this; a line's half-width
    double second = 0;  ///< a circle's inner limit is its radius less this
};

class CFeatureDrawer {
public:
    CFeatureDrawer(CKEDoc& document, DrawerMode mode, EntityType kind, DrawerCategory category);
    virtual ~CFeatureDrawer();
    CFeatureDrawer(const CFeatureDrawer&) = delete;
    CFeatureDrawer& operator=(const CFeatureDrawer&) = delete;

    EntityType GetKind() const { return m_kind; }
    DrawerCategory GetCategory() const { return m_category; }

    void SetMode(DrawerMode mode);
    void SetTable(CDrawerTable* table) { m_table = table; }

    /// By default whether the pixel lies in the few around the first point's.
    virtual bool HitTest2D(Point pixel, const CDraw& figure);
    /// By default whether the pick lies within 5 pixels' length of the drawn first point.
    virtual bool HitTest3D(const CDPoint& pick, const CDraw& figure);
    /// On the record's canvas; by default a centre mark and the label at the first point.
    virtual void DrawGDI(const CDraw& figure);
    /// Where measured points lie against the figure as their nominal, in green, and the part of
    /// each that lies outside the limits, in red. By default nothing.
    virtual void DrawDeviations(const CDraw& figure, std::span<const CDPoint> points,
                                const DeviationLimits& limits);
    /// By default a centre mark and the label at the first point.
    virtual void DrawGL(const CDraw& figure);
    /// By default nothing.
    virtual void GetToolExtents(const CTool& tool, DrawExtent& box);
    /// By default the box is set to the origin alone.
    virtual void GetExtents(const CDraw& figure, DrawExtent& box);

    /// A small hexagon around each position; they are drawn in the plane z = 0.
    virtual void DrawMarkers(std::span<const CPosObj> positions);
    virtual void DrawToolPoints(const CTool& tool, double z);
    virtual void DrawLaserLine(const CLaserLine& line);

    /// What the figure adds to a drawing file: by default one copy of it, its name cut to what
    /// the file keeps.
    virtual void ExportItem(const CDraw& figure, std::vector<CEntity>& entities);
    /// The tool's edge points, each joined to the next by a line at height z.
    virtual void ExportTool(const CTool& tool, double z, std::vector<CEntity>& entities);

protected:
    CEngine& Engine() const;
    VIEWPORT_STRUCT& Viewport() const { return *m_viewport; }
    double UnitsPerPixel() const;
    double Scale() const;

    /// A figure's point in the drawing frame and moved by the offsets.
    CDPoint Drawn(CDPoint point) const;
    /// A figure's point in the drawing frame, without the offsets: what extents are made of.
    CDPoint InDrawFrame(CDPoint point) const;
    /// Where a figure's point falls on the record's canvas.
    Point PixelOf(const CDPoint& point) const;
    /// A length in drawing units as pixels along x, cut to whole ones.
    int PixelLength(double length) const;
    /// Null when the record lends none.
    Canvas* GdiCanvas() const;

    void DrawCentreMark(const CDPoint& at) const;
    /// A plus sign in the canvas's pen. It leaves the record's point type at the plus.
    void DrawCentreMarkGDI(Canvas& canvas, Point at) const;
    void DrawLabel(const CDPoint& at, const CDraw& figure, LabelValue value) const;
    /// The name alone, in a fixed font.
    void DrawLabelGDI(Canvas& canvas, Point at, const CDraw& figure) const;
    /// A centre mark, the whole circle of that radius in drawing units, and the label.
    void DrawCircleGDI(Canvas& canvas, const CDraw& figure, double radius) const;
    static void DrawWholeCircle(Canvas& canvas, Point centre, int radiusPixels);
    /// Whether the pick lies within `reach` of the XY segment from `from` to `to`.
    static bool NearSegment(const CDPoint& pick, const CDPoint& from, const CDPoint& to,
                            double reach);
    /// A closed outline triangle pointing along `direction` (radians), `size` long.
    static void DrawArrowhead(const CDPoint& tip, double size, double direction);
    /// The rectangle of the viewport's extents, in the frame the figure draws in, cut in nine.
    void DrawFramePlane() const;
    /// At the current raster position, in the font of the setting "PartFontSize".
    void DrawAxisLetter(const CDPoint& at, char letter) const;

    CKEDoc& m_document;
    CDrawerTable* m_table = nullptr;

private:
    EntityType m_kind;
    DrawerCategory m_category;
    DrawerMode m_mode = DrawerMode::MainGraphics;
    VIEWPORT_STRUCT* m_viewport = nullptr;
};

}  // namespace kep
