// The drawers of the part graphics: one object for each kind of figure a program step carries,
// which draws it with OpenGL and reports its extent. The views hand every figure to a drawer
// table (drawer_table.h), which finds the drawer of its kind.
//
// A drawer reads the figure's points as "drawn points": turned into the viewport's drawing frame
// (CEngine::GetDrawFrame) and moved by the viewport's offsets. Lengths are inches, and `u` below
// is the viewport's units per pixel.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/geometry/point.h"
#include "engine/output/draw.h"

namespace kep {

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

    /// By default a centre mark and the label at the first point.
    virtual void DrawGL(const CDraw& figure);
    /// By default the box is set to the origin alone.
    virtual void GetExtents(const CDraw& figure, DrawExtent& box);

    /// A small hexagon around each position; they are drawn in the plane z = 0.
    virtual void DrawMarkers(std::span<const CPosObj> positions);
    virtual void DrawToolPoints(const CTool& tool, double z);
    virtual void DrawLaserLine(const CLaserLine& line);

protected:
    CEngine& Engine() const;
    VIEWPORT_STRUCT& Viewport() const { return *m_viewport; }
    double UnitsPerPixel() const;
    double Scale() const;

    /// Point n (1 to 4) of the figure, in the drawing frame and moved by the offsets.
    CDPoint DrawnPoint(const CDraw& figure, int n) const;
    CDPoint Drawn(CDPoint point) const;
    /// Point n in the drawing frame, without the offsets: what extents are made of.
    CDPoint FramePoint(const CDraw& figure, int n) const;

    void DrawCentreMark(const CDPoint& at) const;
    void DrawLabel(const CDPoint& at, const CDraw& figure, LabelValue value) const;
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

/// Point n (1 to 4) of a figure, as stored.
CDPoint FigurePoint(const CDraw& figure, int n);

}  // namespace kep
