// Circles, arcs, radii, diameters and ellipses.
#include <GL/gl.h>
#include <cmath>
#include <numbers>
#include <vector>

#include "app/document/state/viewport.h"
#include "app/graphics/drawers/drawer_kinds.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/output/figure_values.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

// Draws figures given by a centre with a radius or two semi-axes, as chains of short chords in
// OpenGL and in whole pixels on the canvas. The circle drawer's constructor fills the sine and
// cosine tables that DrawOutline reads; the radius and diameter drawers inherit both and add a
// dimension line with arrowheads. Arcs take their end through EndPastStart where a loop or a
// middle angle needs the end to lie beyond the start. Ellipses are traced by angle in OpenGL and
// by MidpointEllipse on the canvas.
constexpr double kArcStepXY = 0.02;
constexpr double kArcStepUpright = 0.1;
constexpr int kEllipseVertices = 72;
constexpr double kRadiusLineAngle = 1.0;
// The two angles, about 151 and 331 degrees, lie exactly half a turn apart, so the line between
// their points passes through the centre.
constexpr double kDiameterFrom = std::numbers::pi - 0.5;
constexpr double kDiameterTo = 2 * std::numbers::pi - 0.5;

// Compared with a figure's m_nMode. Any other mode falls to the default of the switch and is drawn
// in the XY plane.
enum class ArcPlane { YZ = 1, XZ = 2 };
enum class PointMark { Plus = 0, Dot = 1 };  // as the radius marks its centre without OpenGL

CDPoint Around(const CDPoint& centre, double r, double angle) {
    return {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), centre.z};
}

/// An arc runs counter-clockwise from its start to its end, so an end below the start lies a
/// turn further on.
double EndPastStart(const ArcFigure& arc) {
    const double end = arc.EndAngle();
    // In degrees, a start of 350 and an end of 10 give 370. Equal angles stay equal, so they make
    // an arc of no length and not a full circle.
    return arc.StartAngle() > end ? end + 2 * std::numbers::pi : end;
}

void Vertex(const CDPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

void StippledLine(const CDPoint& from, const CDPoint& to) {
    // The stipple state has to change outside glBegin and glEnd, and is switched off again so that
    // later lines come out solid. One bit in four of the pattern is set, which lights one pixel in
    // four.
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x1111);
    glBegin(GL_LINES);
    Vertex(from);
    Vertex(to);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

// The angle is in radians from -pi to pi as seen in the XY plane; z plays no part.
double Direction(const CDPoint& from, const CDPoint& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

/// The points of an ellipse of whole semi-axes about its centre, by the midpoint algorithm, each
/// with its mirror images: `rx` along x and `ry` along y.
template <class Emit>
void MidpointEllipse(double rx, double ry, Emit emit) {
    // One computed quarter serves all four. Where y is 0 the mirror images coincide, so those
    // points are emitted twice.
    const auto four = [&](double x, double y) {
        emit(x, y);
        emit(-x, y);
        emit(x, -y);
        emit(-x, -y);
    };
    // The squares are kept in double because their product grows fast: semi-axes of 300 give 8.1e9
    // for rx2 * ry2, beyond a 32-bit int.
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    double x = 0;
    double y = ry;
    // dx and dy hold 2 * ry2 * x and 2 * rx2 * y, kept up by addition. They must change together
    // with x and y, since both the steps of p and the switch between the loops rest on them.
    double dx = 0;
    double dy = 2 * rx2 * ry;
    // p is the ellipse's equation at the midpoint between the two next candidates, (x + 1, y) and
    // (x + 1, y - 1). Below zero the midpoint lies inside and y stays.
    double p = ry2 - rx2 * ry + rx2 / 4;
    emit(0, ry);
    emit(0, -ry);
    // On the flat part x advances at each step and y drops when p is not negative. With semi-axes
    // 3 and 2, p starts at -11.75 and the loop gives (1, 2), (2, 1) and (3, 0).
    while (dx < dy) {
        ++x;
        dx += 2 * ry2;
        if (p >= 0) {
            --y;
            dy -= 2 * rx2;
            p += dx - dy + ry2;
        } else {
            p += dx + ry2;
        }
        four(x, y);
    }
    // On the steep part y drops at each step and x is the one in question, so p starts afresh at
    // the midpoint between (x, y - 1) and (x + 1, y - 1).
    p = rx2 * (y - 1) * (y - 1) + ry2 * (x + 0.5) * (x + 0.5) - rx2 * ry2;
    while (y > 0) {
        --y;
        dy -= 2 * rx2;
        if (p <= 0) {
            ++x;
            dx += 2 * ry2;
            p += rx2 - dy + dx;
        } else {
            p += rx2 - dy;
        }
        four(x, y);
    }
}

}  // namespace

CCircleDrawer::CCircleDrawer(CKEDoc& document, DrawerMode mode, EntityType kind,
                             DrawerCategory category)
    : CFeatureDrawer{document, mode, kind, category} {
    // The tables are filled once, so that drawing an outline needs no trigonometry. The limit lies
    // about 0.2 past a full turn of 6.283. It belongs together with kOutlineVertices, the count
    // DrawOutline reads: change one and the other has to follow.
    for (std::size_t i = 0; Angle(static_cast<int>(i)) < 6.483; ++i) {
        m_sin[i] = std::sin(Angle(static_cast<int>(i)));
        m_cos[i] = std::cos(Angle(static_cast<int>(i)));
    }
}

void CCircleDrawer::DrawOutline(const CDPoint& c, double r) const {
    // A line strip does not close by itself; the outline closes because the tables run on past a
    // full turn.
    glBegin(GL_LINE_STRIP);
    for (std::size_t i = 0; i < kOutlineVertices; ++i)
        glVertex3d(c.x + r * m_sin[i], c.y + r * m_cos[i], c.z);
    glEnd();
}

void CCircleDrawer::DrawGL(const CDraw& figure) {
    const RoundFigure circle{figure};
    const CDPoint c = Drawn(circle.Centre());
    DrawCentreMark(c);
    DrawLabel(c, figure, LabelValue::Position);
    DrawOutline(c, circle.Radius());
}

bool CCircleDrawer::HitTest3D(const CDPoint& pick, const CDraw& figure) {
    const RoundFigure circle{figure};
    const CDPoint c = Drawn(circle.Centre());
    // The circumference is what can be picked, to within two pixels on either side and measured in
    // XY, in addition to what the base test accepts.
    return CFeatureDrawer::HitTest3D(pick, figure) ||
           std::abs(pick.Distance(c, ProjectionPlane::XY) - circle.Radius()) <= 2 * UnitsPerPixel();
}

void CCircleDrawer::DrawGDI(const CDraw& figure) {
    if (Canvas* canvas = GdiCanvas())
        DrawCircleGDI(*canvas, figure, RoundFigure{figure}.Radius());
}

void CCircleDrawer::DrawDeviations(const CDraw& figure, std::span<const CDPoint> points,
                                   const DeviationLimits& limits) {
    const RoundFigure circle{figure};
    const CDPoint centre = circle.Centre();
    const double r = circle.Radius();
    const auto toCircle = [](const CDPoint& from, double radius, const CDPoint& c) {
        CDPoint on;
        // Either both vertices are sent or neither. A single one would shift the pairing of
        // GL_LINES for the rest of the batch.
        if (on.Connect(Contact::Nearest, from, CDCircle{c, radius})) {
            glVertex3d(from.x, from.y, from.z);
            glVertex3d(on.x, on.y, on.z);
        }
    };
    glBegin(GL_LINES);
    glColor3fv(kDeviationColour.data());
    for (const CDPoint& p : points)
        toCircle(p, r, centre);
    // OpenGL lets the colour change inside a batch. The first pass joins the points to the nominal
    // circle, the second to the circle of a limit, whose radius is r less that limit: 9.5 for a
    // radius of 10 and a limit of 0.5.
    glColor3fv(kBeyondLimitColour.data());
    const CDCircle nominal{centre, r};
    for (const CDPoint& p : points) {
        const double distance = p.Distance(nominal);
        if (distance > r - limits.first)
            toCircle(p, r - limits.first, centre);
        if (distance < r - limits.second)
            toCircle(p, r - limits.second, centre);
    }
    glEnd();
}

void CCircleDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const RoundFigure circle{figure};
    const CDPoint c = InDrawFrame(circle.Centre());
    const double r = circle.Radius();
    box.TakeXY(c.x - r, c.y - r);
    box.TakeXY(c.x + r, c.y + r);
}

// Takes the centre as it is stored, where GetExtents first takes it through InDrawFrame.
void CCircleDrawer::TakeRoundExtent(const CDraw& figure, DrawExtent& box) {
    const RoundFigure circle{figure};
    const CDPoint c = circle.Centre();
    const double r = circle.Radius();
    box.TakeXY(c.x - r, c.y - r);
    box.TakeXY(c.x + r, c.y + r);
}

CRadiusDrawer::CRadiusDrawer(CKEDoc& document, DrawerMode mode)
    : CCircleDrawer{document, mode, EntityType::Radius, kDimensionFigures} {}

void CRadiusDrawer::DrawGL(const CDraw& figure) {
    const RoundFigure circle{figure};
    const CDPoint c = Drawn(circle.Centre());
    const double r = circle.Radius();
    DrawCentreMark(c);
    DrawOutline(c, r);
    // At 1 radian the end lies about 0.54 r to the right of the centre and 0.84 r above it. The
    // arrowhead there points away from the centre, and the label sits halfway along the line.
    const CDPoint q = Around(c, r, kRadiusLineAngle);
    StippledLine(q, c);
    DrawArrowhead(q, 4 * UnitsPerPixel(), Direction(c, q));
    DrawLabel((q + c) * 0.5, figure, LabelValue::Length);
}

void CRadiusDrawer::DrawGDI(const CDraw& figure) {
    Canvas* canvas = GdiCanvas();
    if (!canvas)
        return;
    const RoundFigure circle{figure};
    const Point c = PixelOf(circle.Centre());
    // The switch has no default, so any other pointType leaves the centre unmarked; the circle and
    // the label still follow.
    switch (static_cast<PointMark>(Viewport().pointType)) {
    case PointMark::Plus:
        canvas->Line({c.x - 3, c.y}, {c.x + 4, c.y});
        canvas->Line({c.x, c.y - 3}, {c.x, c.y + 4});
        break;
    case PointMark::Dot: canvas->Ellipse(Rect::Around(c, 3, 3)); break;
    }
    DrawWholeCircle(*canvas, c, PixelLength(circle.Radius()));
    DrawLabelGDI(*canvas, c, figure);
}

void CRadiusDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    TakeRoundExtent(figure, box);
}

CDiameterDrawer::CDiameterDrawer(CKEDoc& document, DrawerMode mode)
    : CCircleDrawer{document, mode, EntityType::Diameter, kDimensionFigures} {}

void CDiameterDrawer::DrawGL(const CDraw& figure) {
    const RoundFigure circle{figure};
    const CDPoint c = Drawn(circle.Centre());
    const double r = circle.Radius();
    DrawCentreMark(c);
    DrawOutline(c, r);
    const CDPoint d1 = Around(c, r, kDiameterFrom);
    const CDPoint d2 = Around(c, r, kDiameterTo);
    StippledLine(d1, d2);
    // Each arrowhead takes its direction from the opposite end, so both point outwards.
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
    const ArcFigure arc{figure};
    const CDPoint c = Drawn(arc.Centre());
    const double r = arc.Radius();
    const double start = arc.StartAngle();
    const double end = EndPastStart(arc);
    DrawCentreMark(c);
    glBegin(GL_LINE_STRIP);
    // The planes differ in where angle 0 lies: along y for YZ, along z for XZ and along x for the
    // default. The switch stands inside glBegin, so its branches may send nothing but vertices.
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
        // The extra step carries the strip up to the end angle or just past it, by no more than
        // about 0.02 radians. Stopping at the end itself could leave a gap, as t seldom lands on
        // it.
        for (double t = start; t <= end + kArcStepXY; t += kArcStepXY)
            glVertex3d(c.x + r * std::cos(t), c.y + r * std::sin(t), c.z);
        break;
    }
    glEnd();
    // The label goes to the middle of the arc. From 350 to 370 degrees that is 360; with the raw
    // end of 10 it would be 180, on the far side of the circle. The point is found from the stored
    // centre and then converted.
    DrawLabel(Drawn(Around(arc.Centre(), r, (start + end) / 2)), figure, LabelValue::Position);
}

void CArcDrawer::DrawGDI(const CDraw& figure) {
    Canvas* canvas = GdiCanvas();
    if (!canvas)
        return;
    const ArcFigure arc{figure};
    const Point c = PixelOf(arc.Centre());
    const int r = PixelLength(arc.Radius());
    const auto onArc = [&](double angle) {
        // Pixel rows grow downwards, so the sine is subtracted to keep angles counter-clockwise on
        // screen.
        return Point{c.x + static_cast<int>(r * std::cos(angle)),
                     c.y - static_cast<int>(r * std::sin(angle))};
    };
    DrawCentreMarkGDI(*canvas, c);
    // The raw end angle will do here, because it serves just to find a point and a whole turn more
    // gives the same one.
    canvas->Arc(Rect::Around(c, r, r), onArc(arc.StartAngle()), onArc(arc.EndAngle()));
    DrawLabelGDI(*canvas, c, figure);
}

void CArcDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const ArcFigure arc{figure};
    const double start = arc.StartAngle();
    const double end = EndPastStart(arc);
    // The start, the end and the middle stand for the arc. EndPastStart keeps the middle angle
    // between the two ends even when the arc crosses angle 0.
    for (const double angle : {start, end, (start + end) / 2}) {
        CDPoint p = Around(arc.Centre(), arc.Radius(), angle);
        Engine().GetDrawFrame(Viewport().frame, p, false);
        box.TakeXY(p.x, p.y);
    }
}

CEllipseDrawer::CEllipseDrawer(CKEDoc& document, DrawerMode mode)
    : CFeatureDrawer{document, mode, EntityType::Ellipse, kFeatureFigures} {}

void CEllipseDrawer::DrawGL(const CDraw& figure) {
    const EllipseFigure ellipse{figure};
    const CDPoint c = Drawn(ellipse.Centre());
    const double rx = ellipse.SemiAxisX();
    const double ry = ellipse.SemiAxisY();
    const double turn = ellipse.Turn();
    DrawCentreMark(c);
    glBegin(GL_LINE_LOOP);
    // The 72 vertices lie 5 degrees of t apart, and the line loop joins the last to the first, so
    // t never needs to reach a full turn.
    for (int i = 0; i < kEllipseVertices; ++i) {
        const double t = 2 * std::numbers::pi * i / kEllipseVertices;
        const double x = rx * std::cos(t);
        const double y = ry * std::sin(t);
        // The point is found on an upright ellipse and then turned about the centre: with rx = 4
        // and a turn of 90 degrees, the first vertex moves from (4, 0) to (0, 4).
        glVertex3d(c.x + x * std::cos(turn) - y * std::sin(turn),
                   c.y + x * std::sin(turn) + y * std::cos(turn), c.z);
    }
    glEnd();
    DrawLabel(c, figure, LabelValue::Position);
}

void CEllipseDrawer::DrawGDI(const CDraw& figure) {
    Canvas* canvas = GdiCanvas();
    if (!canvas)
        return;
    const EllipseFigure ellipse{figure};
    const Point c = PixelOf(ellipse.Centre());
    const VIEWPORT_STRUCT& view = Viewport();
    // The semi-axes are cut to whole pixels, which MidpointEllipse needs for its steps of one to
    // end on the axes.
    const auto rx = static_cast<int>(ellipse.SemiAxisX() * view.spanPerPixel[1]);
    const auto ry = static_cast<int>(ellipse.SemiAxisY() * view.spanPerPixel[0]);
    const double turn = ellipse.Turn();
    DrawCentreMarkGDI(*canvas, c);
    std::vector<Point> points;
    // The algorithm knows upright ellipses alone, so the turn is applied to each emitted point.
    // The results are cut to whole pixels, and y is subtracted because rows grow downwards.
    MidpointEllipse(rx, ry, [&](double x, double y) {
        const auto tx = static_cast<int>(x * std::cos(turn) - y * std::sin(turn));
        const auto ty = static_cast<int>(x * std::sin(turn) + y * std::cos(turn));
        points.push_back({c.x + tx, c.y - ty});
    });
    // The pixels go out in one call, in the pen's colour, or in that of a default Pen when the
    // canvas has none.
    canvas->SetPixels(points, canvas->GetPen().value_or(Pen{}).color);
    DrawLabelGDI(*canvas, c, figure);
}

void CEllipseDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const EllipseFigure ellipse{figure};
    const CDPoint c = InDrawFrame(ellipse.Centre());
    // The box is a square with SemiAxisX as half its side. It holds the ellipse at any turn as
    // long as SemiAxisX is the longer of the two.
    const double r = ellipse.SemiAxisX();
    box.TakeXY(c.x - r, c.y - r);
    box.TakeXY(c.x + r, c.y + r);
}

}  // namespace kep
