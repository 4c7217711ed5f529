// Circles, arcs, radii, diameters and ellipses.
#include <GL/gl.h>
#include <cmath>
#include <numbers>

#include "app/document/state/viewport.h"
#include "app/graphics/drawers/drawer_kinds.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr double kArcStepXY = 0.02;
constexpr double kArcStepUpright = 0.1;
constexpr int kEllipseVertices = 72;
constexpr double kRadiusLineAngle = 1.0;
constexpr double kDiameterFrom = std::numbers::pi - 0.5;
constexpr double kDiameterTo = 2 * std::numbers::pi - 0.5;

enum class ArcPlane { YZ = 1, XZ = 2 };

double Radius(const CDraw& figure) {
    return FigurePoint(figure, 2).x;
}

CDPoint Around(const CDPoint& centre, double r, double angle) {
    return {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), centre.z};
}

void Vertex(const CDPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

void StippledLine(const CDPoint& from, const CDPoint& to) {
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x1111);
    glBegin(GL_LINES);
    Vertex(from);
    Vertex(to);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

double Direction(const CDPoint& from, const CDPoint& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

}  // namespace

CCircleDrawer::CCircleDrawer(CKEDoc& document, DrawerMode mode, EntityType kind,
                             DrawerCategory category)
    : CFeatureDrawer{document, mode, kind, category} {
    for (std::size_t i = 0; Angle(static_cast<int>(i)) < 6.483; ++i) {
        m_sin[i] = std::sin(Angle(static_cast<int>(i)));
        m_cos[i] = std::cos(Angle(static_cast<int>(i)));
    }
}

void CCircleDrawer::DrawOutline(const CDPoint& c, double r) const {
    glBegin(GL_LINE_STRIP);
    for (std::size_t i = 0; i < kOutlineVertices; ++i)
        glVertex3d(c.x + r * m_sin[i], c.y + r * m_cos[i], c.z);
    glEnd();
}

void CCircleDrawer::DrawGL(const CDraw& figure) {
    const CDPoint c = DrawnPoint(figure, 1);
    DrawCentreMark(c);
    DrawLabel(c, figure, LabelValue::Position);
    DrawOutline(c, Radius(figure));
}

void CCircleDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const CDPoint c = FramePoint(figure, 1);
    const double r = Radius(figure);
    box.TakeXY(c.x - r, c.y - r);
    box.TakeXY(c.x + r, c.y + r);
}

void CCircleDrawer::TakeRoundExtent(const CDraw& figure, DrawExtent& box) {
    const CDPoint c = FigurePoint(figure, 1);
    const double r = Radius(figure);
    box.TakeXY(c.x - r, c.y - r);
    box.TakeXY(c.x + r, c.y + r);
}

CRadiusDrawer::CRadiusDrawer(CKEDoc& document, DrawerMode mode)
    : CCircleDrawer{document, mode, EntityType::Radius, kDimensionFigures} {}

void CRadiusDrawer::DrawGL(const CDraw& figure) {
    const CDPoint c = DrawnPoint(figure, 1);
    const double r = Radius(figure);
    DrawCentreMark(c);
    DrawOutline(c, r);
    const CDPoint q = Around(c, r, kRadiusLineAngle);
    StippledLine(q, c);
    DrawArrowhead(q, 4 * UnitsPerPixel(), Direction(c, q));
    DrawLabel((q + c) * 0.5, figure, LabelValue::Length);
}

void CRadiusDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    TakeRoundExtent(figure, box);
}

CDiameterDrawer::CDiameterDrawer(CKEDoc& document, DrawerMode mode)
    : CCircleDrawer{document, mode, EntityType::Diameter, kDimensionFigures} {}

void CDiameterDrawer::DrawGL(const CDraw& figure) {
    const CDPoint c = DrawnPoint(figure, 1);
    const double r = Radius(figure);
    DrawCentreMark(c);
    DrawOutline(c, r);
    const CDPoint d1 = Around(c, r, kDiameterFrom);
    const CDPoint d2 = Around(c, r, kDiameterTo);
    StippledLine(d1, d2);
    DrawArrowhead(d1, 4 * UnitsPerPixel(), Direction(d2, d1));
    DrawArrowhead(d2, 4 * UnitsPerPixel(), Direction(d1, d2));
    DrawLabel(c, figure, LabelValue::Length);
}

void CDiameterDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    TakeRoundExtent(figure, box);
}

CArcDrawer::CArcDrawer(CKEDoc& document, DrawerMode mode)
    : CFeatureDrawer{document, mode, EntityType::Arc, kFeatureFigures} {}

void CArcDrawer::DrawGL(const CDraw& figure) {
    const CDPoint c = DrawnPoint(figure, 1);
    const CDPoint sweep = FigurePoint(figure, 2);
    const double r = sweep.x;
    const double start = sweep.y;
    const double end = start > sweep.z ? sweep.z + 6.28318 : sweep.z;
    DrawCentreMark(c);
    glBegin(GL_LINE_STRIP);
    switch (static_cast<ArcPlane>(figure.m_nMode)) {
    case ArcPlane::YZ:
        for (double t = start; t < end; t += kArcStepUpright)
            glVertex3d(c.x, c.y + r * std::cos(t), c.z + r * std::sin(t));
        break;
    case ArcPlane::XZ:
        for (double t = start; t < end; t += kArcStepUpright)
            glVertex3d(c.x + r * std::sin(t), c.y, c.z + r * std::cos(t));
        break;
    default:
        for (double t = start; t <= end + kArcStepXY; t += kArcStepXY)
            glVertex3d(c.x + r * std::cos(t), c.y + r * std::sin(t), c.z);
        break;
    }
    glEnd();
    // At the middle of the stored angles, before the end is carried round.
    const double middle = (sweep.y + sweep.z) / 2;
    DrawLabel(Drawn(Around(FigurePoint(figure, 1), r, middle)), figure, LabelValue::Position);
}

void CArcDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const CDPoint sweep = FigurePoint(figure, 2);
    for (const double angle : {sweep.y, sweep.z, (sweep.y + sweep.z) / 2}) {
        CDPoint p = Around(FigurePoint(figure, 1), sweep.x, angle);
        Engine().GetDrawFrame(Viewport().frame, p, false);
        box.TakeXY(p.x, p.y);
    }
}

CEllipseDrawer::CEllipseDrawer(CKEDoc& document, DrawerMode mode)
    : CFeatureDrawer{document, mode, EntityType::Ellipse, kFeatureFigures} {}

void CEllipseDrawer::DrawGL(const CDraw& figure) {
    const CDPoint c = DrawnPoint(figure, 1);
    const CDPoint axes = FigurePoint(figure, 2);
    const double rx = axes.y;  // along the ellipse's own x axis
    const double ry = axes.x;
    const double turn = axes.z;
    DrawCentreMark(c);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < kEllipseVertices; ++i) {
        const double t = 2 * std::numbers::pi * i / kEllipseVertices;
        const double x = rx * std::cos(t);
        const double y = ry * std::sin(t);
        glVertex3d(c.x + x * std::cos(turn) - y * std::sin(turn),
                   c.y + x * std::sin(turn) + y * std::cos(turn), c.z);
    }
    glEnd();
    DrawLabel(c, figure, LabelValue::Position);
}

void CEllipseDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const CDPoint c = FramePoint(figure, 1);
    const double r = FigurePoint(figure, 2).y;
    box.TakeXY(c.x - r, c.y - r);
    box.TakeXY(c.x + r, c.y + r);
}

}  // namespace kep
