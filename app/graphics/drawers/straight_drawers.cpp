// Points, lines, slots and planes, angles and distances.
#include <GL/gl.h>
#include <array>
#include <cmath>
#include <numbers>

#include "app/document/state/viewport.h"
#include "app/graphics/drawers/drawer_kinds.h"
#include "engine/geometry/line.h"
#include "engine/output/figure_values.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

// Draws figures made of straight pieces, joining their stored points with segments and placing a
// label at a middle point. OpenGL code converts points with Drawn and mostly hands them in pairs
// to Segments, which opens and closes its own batch; the canvas code uses PixelOf instead. Colour
// and stipple are OpenGL state that Segments leaves alone, so a caller sets them around it. Angles
// and distances go further: they derive an arc or extension lines from the end points, as the
// figure's m_nMode selects.
constexpr double kArcStep = 0.05;
constexpr double kPi = std::numbers::pi;

void Vertex(const CDPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

// Opens its own glBegin, so it must not be called between another glBegin and glEnd. An odd number
// of vertices cannot arise, since points come in pairs.
void Segments(std::initializer_list<std::pair<CDPoint, CDPoint>> segments) {
    glBegin(GL_LINES);
    for (const auto& [from, to] : segments) {
        Vertex(from);
        Vertex(to);
    }
    glEnd();
}

double Direction(const CDPoint& from, const CDPoint& to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

// Averages x and y and leaves z to the caller, which knows the height the label should have.
CDPoint Midpoint(const CDPoint& a, const CDPoint& b, double z) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, z};
}

// Whole pixels: the halves are cut off towards zero, so 3 and 4 give 3.
Point Midpoint(Point a, Point b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

constexpr double kLineReach = 2;  // pixels, either side of a drawn line

/// A segment from the point to its foot on the line, where it has one.
void ToFoot(const CDPoint& from, const CDLine& line) {
    // Project moves the point itself, so it works on a copy and the original stays as the
    // segment's other end. Nothing is sent before it succeeds, which keeps the vertices of the
    // caller's GL_LINES batch in pairs.
    CDPoint foot = from;
    if (!foot.Project(line))
        return;
    Vertex(from);
    Vertex(foot);
}

// The distance's direction, by its mode or by its bits
enum DistanceMode { kDirect = 0, kAlongX = 1, kAlongY = 2 };
// These values stay clear of the modes 0, 1 and 2, so one m_nMode can hold either kind. Bits can
// be combined: 24 asks for the direct distance and the one along x.
enum DistanceBits { kDirectBit = 8, kAlongXBit = 16, kAlongYBit = 32 };

// The arc of an angle, between its legs
enum AngleArc {
    kReflex = 1,
    kSupplementFromHigh = 2,
    kSupplementFromLow = 3,
    kQuarterFromHigh = 4,
    kQuarterFromLow = 5
};

}  // namespace

CPointDrawer::CPointDrawer(CKEDoc& document, DrawerMode mode)
    : CFeatureDrawer{document, mode, EntityType::Point, kFeatureFigures} {}

void CPointDrawer::DrawGL(const CDraw& figure) {
    const CDPoint at = Drawn(PointFigure{figure}.At());
    DrawCentreMark(at);
    DrawLabel(at, figure, LabelValue::Position);
}

void CPointDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const CDPoint at = InDrawFrame(PointFigure{figure}.At());
    box.TakeXY(at.x, at.y);
}

CLineDrawer::CLineDrawer(CKEDoc& document, DrawerMode mode)
    : CFeatureDrawer{document, mode, EntityType::Line, kFeatureFigures} {}

void CLineDrawer::DrawGL(const CDraw& figure) {
    const LineFigure line{figure};
    const CDPoint from = Drawn(line.Start());
    const CDPoint to = Drawn(line.End());
    Segments({{from, to}});
    DrawLabel((from + to) * 0.5, figure, LabelValue::None);
}

bool CLineDrawer::HitTest3D(const CDPoint& pick, const CDraw& figure) {
    const LineFigure line{figure};
    // The reach is given in pixels and turned into drawing units, so a line is as easy to hit at
    // one scale as at another.
    return NearSegment(pick, Drawn(line.Start()), Drawn(line.End()), kLineReach * UnitsPerPixel());
}

void CLineDrawer::DrawGDI(const CDraw& figure) {
    Canvas* canvas = GdiCanvas();
    const Rect& rect = Viewport().rect;
    const LineFigure line{figure};
    const Point from = PixelOf(line.Start());
    const Point to = PixelOf(line.End());
    // The line is drawn when both ends lie in the viewport; with either end outside, it is left
    // out whole, label included, and not clipped.
    if (!canvas || !rect.Contains(from) || !rect.Contains(to))
        return;
    canvas->Line(from, to);
    DrawLabelGDI(*canvas, Midpoint(from, to), figure);
}

void CLineDrawer::DrawDeviations(const CDraw& figure, std::span<const CDPoint> points,
                                 const DeviationLimits& limits) {
    CDLine nominal;
    const LineFigure line{figure};
    // Without a line through the two ends there is nothing to measure against, so the method
    // leaves before it opens a batch.
    if (!nominal.Fit(line.Start(), line.End(), ProjectionPlane::XY))
        return;
    // Two parallels to the nominal line, one on each side at the distance limits.first, mark where
    // the permitted band ends.
    CDLine above = nominal;
    CDLine below = nominal;
    above.Move(limits.first, LineSide::Positive);
    below.Move(limits.first, LineSide::Negative);
    glBegin(GL_LINES);
    glColor3fv(kDeviationColour.data());
    for (const CDPoint& p : points)
        ToFoot(p, nominal);
    glColor3fv(kBeyondLimitColour.data());
    for (const CDPoint& p : points) {
        if (nominal.Distance(p) <= limits.first)
            continue;
        // The nearer parallel gets the foot, so the segment shows just the excess. With a limit of
        // 0.1 and a point 0.3 off on the positive side, above is 0.2 away and below 0.4, and the
        // segment to above is 0.2 long.
        ToFoot(p, above.Distance(p) < below.Distance(p) ? above : below);
    }
    glEnd();
}

void CLineDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const LineFigure line{figure};
    // A straight line never leaves the box of its two ends, so these are enough.
    for (const FigurePoint& end : {line.End(), line.Start()}) {
        const CDPoint at = InDrawFrame(end);
        box.TakeXY(at.x, at.y);
    }
}

CSlotDrawer::CSlotDrawer(CKEDoc& document, DrawerMode mode, EntityType kind)
    : CFeatureDrawer{document, mode, kind, kFeatureFigures} {}

void CSlotDrawer::DrawGL(const CDraw& figure) {
    const auto stored = OutlineFigure{figure}.Corners();
    const std::array corners{Drawn(stored[0]), Drawn(stored[1]), Drawn(stored[2]),
                             Drawn(stored[3])};
    // Joined in stored order and back to the first, so the corners must follow one another round
    // the outline; otherwise the sides would cross.
    Segments({{corners[0], corners[1]},
              {corners[1], corners[2]},
              {corners[2], corners[3]},
              {corners[3], corners[0]}});
    // The middle is the mean of the corners in x and y, a quarter from each, while z is taken from
    // the first corner.
    CDPoint middle{0, 0, corners[0].z};
    for (const CDPoint& corner : corners) {
        middle.x += corner.x / 4;
        middle.y += corner.y / 4;
    }
    DrawCentreMark(middle);
    DrawLabel(middle, figure, LabelValue::None);
}

bool CSlotDrawer::HitTest3D(const CDPoint& pick, const CDraw& figure) {
    CDPoint middle;
    for (const FigurePoint& corner : OutlineFigure{figure}.Corners())
        middle = middle + Drawn(corner) * 0.25;
    // The target is a disc of five pixels about the middle, where DrawGL puts the centre mark. The
    // sides do not respond to a pick.
    return middle.PtInArea(pick, 5 * UnitsPerPixel(), Vicinity::Disc);
}

void CSlotDrawer::DrawGDI(const CDraw& figure) {
    Canvas* canvas = GdiCanvas();
    if (!canvas)
        return;
    const auto stored = OutlineFigure{figure}.Corners();
    // The first corner is repeated as a fifth point so that the polyline closes. The mean below
    // leaves it out, or it would count twice.
    const std::array corners{PixelOf(stored[0]), PixelOf(stored[1]), PixelOf(stored[2]),
                             PixelOf(stored[3]), PixelOf(stored[0])};
    canvas->Polyline(corners);
    const Point middle{(corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4,
                       (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4};
    DrawCentreMarkGDI(*canvas, middle);
    DrawLabelGDI(*canvas, middle, figure);
}

void CSlotDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    for (const FigurePoint& corner : OutlineFigure{figure}.Corners()) {
        const CDPoint at = InDrawFrame(corner);
        box.TakeXY(at.x, at.y);
    }
}

CPlaneDrawer::CPlaneDrawer(CKEDoc& document, DrawerMode mode)
    : CSlotDrawer{document, mode, EntityType::Plane} {}

void CPlaneDrawer::DrawGL(const CDraw& figure) {
    CSlotDrawer::DrawGL(figure);
    // Stippling starts after the base class has drawn the sides, so these stay solid and just the
    // two diagonals are broken. With a factor of 3, the alternating bits give three pixels on and
    // three off.
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(3, 0x5555);
    const auto corners = OutlineFigure{figure}.Corners();
    Segments({{Drawn(corners[0]), Drawn(corners[2])}, {Drawn(corners[1]), Drawn(corners[3])}});
    glDisable(GL_LINE_STIPPLE);
}

CAngleDrawer::CAngleDrawer(CKEDoc& document, DrawerMode mode)
    : CFeatureDrawer{document, mode, EntityType::Angle, kDimensionFigures} {}

void CAngleDrawer::DrawGL(const CDraw& figure) {
    const auto ends = AngleFigure{figure}.Ends();
    const std::array p{Drawn(ends[0]), Drawn(ends[1]), Drawn(ends[2]), Drawn(ends[3])};
    // The legs are drawn before the vertex is sought, so they show even when the lines do not
    // meet. The arc and the label are then left out.
    Segments({{p[0], p[1]}, {p[2], p[3]}});

    CDLine first;
    CDLine second;
    CDPoint vertex;
    if (!first.Fit(p[0], p[1], ProjectionPlane::XY) ||
        !second.Fit(p[2], p[3], ProjectionPlane::XY) || !vertex.Intersect(first, second))
        return;
    // The lines are intersected in XY, so the height has to come from one of the points.
    vertex.z = p[0].z;
    // The mean distance of the four ends from the vertex serves as radius, which puts the arc
    // somewhere along the legs.
    double radius = 0;
    for (const CDPoint& point : p)
        radius += vertex.Distance(point, ProjectionPlane::XY) / 4;

    const double a1 = Direction(vertex, p[0]);
    const double a2 = Direction(vertex, p[3]);
    double lo = std::min(a1, a2);
    double hi = std::max(a1, a2);
    // The two steps bring the pair to a sector of at most a quarter turn, using a leg's extension
    // past the vertex where needed. In degrees, 0 and 120 become -60 and 0. From -170 and 170, the
    // first step gives -170 and -10, the second -190 and -170: the 20 degrees between the legs
    // across the half turn.
    if (hi - lo > kPi)
        hi -= kPi;
    if (hi - lo > kPi / 2) {
        const double oldLo = lo;
        lo = hi - kPi;
        hi = oldLo;
    }
    double from = lo;
    double to = hi;
    // The mode picks another arc at the same crossing, and lo and hi must be final by now. For 0
    // and 60 degrees, kReflex runs from 60 to 360 and kSupplementFromHigh from 60 to 180. A mode
    // not listed keeps the sector from lo to hi.
    switch (figure.m_nMode) {
    case kReflex: from = hi, to = lo + 2 * kPi; break;
    case kSupplementFromHigh: from = hi, to = lo + kPi; break;
    case kSupplementFromLow: from = lo, to = hi + kPi; break;
    case kQuarterFromHigh: from = hi, to = lo + kPi / 2; break;
    case kQuarterFromLow: from = lo, to = hi + kPi / 2; break;
    default: break;
    }
    // Separate dots, 0.05 radians apart, set the arc off from the solid legs.
    glBegin(GL_POINTS);
    for (double t = from; t < to; t += kArcStep)
        glVertex3d(vertex.x + radius * std::cos(t), vertex.y + radius * std::sin(t), vertex.z);
    glEnd();
    // Taken from the chosen arc and not from lo and hi, so the label moves with the mode.
    const double middle = (from + to) / 2;
    DrawLabel(
        {vertex.x + radius * std::cos(middle), vertex.y + radius * std::sin(middle), vertex.z},
        figure, LabelValue::Angle);
}

bool CAngleDrawer::HitTest3D(const CDPoint& pick, const CDraw& figure) {
    const double reach = kLineReach * UnitsPerPixel();
    const auto ends = AngleFigure{figure}.Ends();
    // Either leg counts, to within the reach of a plain line; the dotted arc does not respond.
    return NearSegment(pick, Drawn(ends[0]), Drawn(ends[1]), reach) ||
           NearSegment(pick, Drawn(ends[2]), Drawn(ends[3]), reach);
}

void CAngleDrawer::DrawGDI(const CDraw& figure) {
    if (Canvas* canvas = GdiCanvas()) {
        const auto ends = AngleFigure{figure}.Ends();
        canvas->Line(PixelOf(ends[0]), PixelOf(ends[1]));
        canvas->Line(PixelOf(ends[2]), PixelOf(ends[3]));
    }
}

void CAngleDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const auto ends = AngleFigure{figure}.Ends();
    for (const FigurePoint& at : {ends[0], ends[1]})
        box.TakeXY(at.x, at.y);
}

CDistanceDrawer::CDistanceDrawer(CKEDoc& document, DrawerMode mode)
    : CFeatureDrawer{document, mode, EntityType::Distance, kDimensionFigures} {}

void CDistanceDrawer::DrawGL(const CDraw& figure) {
    const DistanceFigure distance{figure};
    const CDPoint a = Drawn(distance.Start());
    const CDPoint b = Drawn(distance.End());
    const double u = UnitsPerPixel();
    const double arrow = 4 * u;
    const int mode = figure.m_nMode;
    CDPoint label;
    // Draws one measured stretch. Each arrowhead takes its direction from the other tip, so both
    // point outwards.
    const auto dimension = [&](const CDPoint& tip1, const CDPoint& tip2) {
        Segments({{tip1, tip2}});
        DrawArrowhead(tip1, arrow, Direction(tip2, tip1));
        DrawArrowhead(tip2, arrow, Direction(tip1, tip2));
    };
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x1111);
    // kDirect is 0 and has no bit to test, hence the comparison beside the mask. The three blocks
    // are independent and may all run; each one that runs sets the label anew, so with several
    // directions the label ends up at the last one drawn.
    if (mode == kDirect || (mode & kDirectBit)) {
        dimension(a, b);
        label = Midpoint(a, b, 0);
    }
    if (mode == kAlongX || (mode & kAlongXBit)) {
        // The extension line comes down from the upper point to the lower one's height.
        const bool aAbove = a.y > b.y;
        const CDPoint& high = aAbove ? a : b;
        const CDPoint& low = aAbove ? b : a;
        // k is the corner below the upper point, level with the lower one. For (0, 0) and (30, 40)
        // it is (30, 0): the extension drops from (30, 40) to five pixels below k, and the stretch
        // from k to (0, 0) measures 30.
        const CDPoint k{high.x, low.y, high.z};
        Segments({{high, {k.x, k.y - 5 * u, k.z}}});
        dimension(k, low);
        label = Midpoint(k, low, k.z);
    }
    if (mode == kAlongY || (mode & kAlongYBit)) {
        const bool aRight = a.x > b.x;
        // Here the corner lies under or over the right-hand point, level with the other. For (0,
        // 0) and (30, 40) it is again (30, 0), but the extension runs along y = 0 to five pixels
        // past k, and the stretch from k up to (30, 40) measures 40.
        const CDPoint k = aRight ? CDPoint{a.x, b.y, b.z} : CDPoint{b.x, a.y, a.z};
        const CDPoint& onK = aRight ? a : b;
        const CDPoint& other = aRight ? b : a;
        Segments({{other, {k.x + 5 * u, k.y, k.z}}});
        dimension(k, onK);
        label = Midpoint(k, onK, k.z);
    }
    // Stippling is global state: left on, it would break up lines that are drawn later.
    glDisable(GL_LINE_STIPPLE);
    DrawLabel(label, figure, LabelValue::Length);
}

void CDistanceDrawer::DrawGDI(const CDraw& figure) {
    Canvas* canvas = GdiCanvas();
    if (!canvas)
        return;
    const DistanceFigure distance{figure};
    const Point a = PixelOf(distance.Start());
    const Point b = PixelOf(distance.End());
    // The canvas shows the direct line whatever the mode, without arrowheads or extension lines.
    canvas->Line(a, b);
    DrawLabelGDI(*canvas, Midpoint(a, b), figure);
}

void CDistanceDrawer::GetExtents(const CDraw& figure, DrawExtent& box) {
    const DistanceFigure distance{figure};
    for (const FigurePoint& at : {distance.Start(), distance.End()})
        box.TakeXY(at.x, at.y);
}

}  // namespace kep
