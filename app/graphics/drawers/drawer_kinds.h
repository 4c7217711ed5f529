// The drawer of each kind of figure. What a figure's values mean follows its kind, and each drawer
// reads them through the view of that kind in engine/output/figure_values.h.
#pragma once

#include <array>

#include "app/graphics/drawers/feature_drawer.h"

namespace kep {

/// The origin's axes, for the figure a view shows while the program is empty.
class CAxesDrawer : public CFeatureDrawer {
public:
    CAxesDrawer(CKEDoc& document, DrawerMode mode);
    void DrawGL(const CDraw& figure) override;
};

/// The marks of tools; the table also sends it tool edge points, laser lines and positions.
class CToolDrawer : public CFeatureDrawer {
public:
    CToolDrawer(CKEDoc& document, DrawerMode mode);
    /// By the tool's first and last edge point, as they are stored.
    void GetToolExtents(const CTool& tool, DrawExtent& box) override;
    /// The tool's edge points as they are stored, in the plane z = 0.
    void DrawPointBuffer(const CTool& tool);
};

class CPointDrawer : public CFeatureDrawer {
public:
    CPointDrawer(CKEDoc& document, DrawerMode mode);
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;
};

class CLineDrawer : public CFeatureDrawer {
public:
    CLineDrawer(CKEDoc& document, DrawerMode mode);
    bool HitTest3D(const CDPoint& pick, const CDraw& figure) override;
    /// Only when its start lies in the record's rectangle, and all of it only when its end does.
    void DrawGDI(const CDraw& figure) override;
    void DrawDeviations(const CDraw& figure, std::span<const CDPoint> points,
                        const DeviationLimits& limits) override;
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;
};

class CArcDrawer : public CFeatureDrawer {
public:
    CArcDrawer(CKEDoc& document, DrawerMode mode);
    void DrawGDI(const CDraw& figure) override;
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;
};

class CCircleDrawer : public CFeatureDrawer {
public:
    CCircleDrawer(CKEDoc& document, DrawerMode mode, EntityType kind = EntityType::Circle,
                  DrawerCategory category = kFeatureFigures);
    bool HitTest3D(const CDPoint& pick, const CDraw& figure) override;
    void DrawGDI(const CDraw& figure) override;
    void DrawDeviations(const CDraw& figure, std::span<const CDPoint> points,
                        const DeviationLimits& limits) override;
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;

protected:
    static constexpr int kOutlineVertices = 33;
    /// Of -0.2 + 0.2 i, so that the outline closes on itself.
    static constexpr double Angle(int i) { return -0.2 + 0.2 * i; }
    void DrawOutline(const CDPoint& centre, double radius) const;
    /// The stored centre, plus and minus the radius.
    static void TakeRoundExtent(const CDraw& figure, DrawExtent& box);

    std::array<double, 65> m_sin{};
    std::array<double, 65> m_cos{};
};

class CEllipseDrawer : public CFeatureDrawer {
public:
    CEllipseDrawer(CKEDoc& document, DrawerMode mode);
    /// Pixel by pixel, in the colour of the canvas's pen.
    void DrawGDI(const CDraw& figure) override;
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;
};

/// A datum frame, drawn only in the viewport that draws in that frame.
class CFrameDrawer : public CFeatureDrawer {
public:
    CFrameDrawer(CKEDoc& document, DrawerMode mode);
    /// Lines across the record's rectangle through the origin.
    void DrawGDI(const CDraw& figure) override;
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;

private:
    /// That of the record, or the last one when the record draws in the machine's.
    bool IsViewportFrame(const CDraw& figure) const;
};

class CAngleDrawer : public CFeatureDrawer {
public:
    CAngleDrawer(CKEDoc& document, DrawerMode mode);
    bool HitTest3D(const CDPoint& pick, const CDraw& figure) override;
    /// The legs alone.
    void DrawGDI(const CDraw& figure) override;
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;
    /// Itself, and the line that joins the inner ends of its legs.
    void ExportItem(const CDraw& figure, std::vector<CEntity>& entities) override;
};

class CDistanceDrawer : public CFeatureDrawer {
public:
    CDistanceDrawer(CKEDoc& document, DrawerMode mode);
    /// A dimension is never picked.
    bool HitTest2D(Point, const CDraw&) override { return false; }
    bool HitTest3D(const CDPoint&, const CDraw&) override { return false; }
    void DrawGDI(const CDraw& figure) override;
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;
};

class CRadiusDrawer : public CCircleDrawer {
public:
    CRadiusDrawer(CKEDoc& document, DrawerMode mode);
    /// Its centre is marked by the record's point type.
    void DrawGDI(const CDraw& figure) override;
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;
};

class CDiameterDrawer : public CCircleDrawer {
public:
    CDiameterDrawer(CKEDoc& document, DrawerMode mode);
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;
};

/// A slot's or a plane's four corners; the plane adds its diagonals.
class CSlotDrawer : public CFeatureDrawer {
public:
    CSlotDrawer(CKEDoc& document, DrawerMode mode, EntityType kind = EntityType::Slot);
    /// Near the middle of the corners.
    bool HitTest3D(const CDPoint& pick, const CDraw& figure) override;
    void DrawGDI(const CDraw& figure) override;
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;
    /// Its four edges as lines, for a file has no such figure.
    void ExportItem(const CDraw& figure, std::vector<CEntity>& entities) override;
};

class CPlaneDrawer : public CSlotDrawer {
public:
    CPlaneDrawer(CKEDoc& document, DrawerMode mode);
    void DrawGL(const CDraw& figure) override;
};

/// The solids are grey wire frames, and without OpenGL the circle of their radius.
class CSolidDrawer : public CFeatureDrawer {
public:
    using CFeatureDrawer::CFeatureDrawer;
    /// On the shell, in space, or at the centre.
    bool HitTest3D(const CDPoint& pick, const CDraw& figure) override;
    void DrawGDI(const CDraw& figure) override;
    /// A drawing file holds no solids.
    void ExportItem(const CDraw&, std::vector<CEntity>&) override {}
};

class CSphereDrawer : public CSolidDrawer {
public:
    CSphereDrawer(CKEDoc& document, DrawerMode mode);
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw& figure, DrawExtent& box) override;
};

class CCylinderDrawer : public CSolidDrawer {
public:
    CCylinderDrawer(CKEDoc& document, DrawerMode mode);
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw&, DrawExtent&) override {}
};

class CConeDrawer : public CSolidDrawer {
public:
    CConeDrawer(CKEDoc& document, DrawerMode mode);
    void DrawGL(const CDraw& figure) override;
    void GetExtents(const CDraw&, DrawExtent&) override {}
};

}  // namespace kep
