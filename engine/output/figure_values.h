// What the twelve values of a figure mean, kind by kind. A figure keeps four points of x, y and z,
// and each kind gives them its own meaning; its view names them, and every reader and writer of a
// figure's values goes through the view of its kind:
//
//   Point, Frame   the point, or the frame's origin
//   Line           the step's point, then the start and the end
//   Circle, Radius, Diameter
//                  the centre; the radius
//   Arc            the centre; the radius, the start and the end angle (radians, counter-
//                  clockwise); the mode is the plane (1 YZ, 2 XZ, else XY)
//   Ellipse        the centre; the semi-axis along its own y, that along its own x, and its turn
//   Angle          the first leg from its outer end, then the second towards its outer end
//   Distance       the two ends; the mode is the direction (0 or bit 8 direct, 1 or bit 16 along
//                  X, 2 or bit 32 along Y)
//   Slot, Plane    the four corners, in order round the outline
//   Sphere, Cylinder, Cone
//                  the centre, or the cone's apex; the radius; the turns about x, y and z (degrees)
//                  that bring the body's own z axis onto its axis. The result is the body's height.
//   Loop marks     where the loop stands; the loop's number and its count
//
// The values are stored in single precision, and the views hand them out as stored, so that what
// is worked out from them comes out as it always has.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

#include "engine/geometry/point.h"
#include "engine/output/draw.h"

namespace kep {

/// One of a figure's points as it is stored. It turns into a CDPoint wherever one is wanted.
struct FigurePoint {
    float x = 0;
    float y = 0;
    float z = 0;

    // NOLINTNEXTLINE(google-explicit-constructor): a stored point is a point
    operator CDPoint() const { return {x, y, z}; }
};

/// Borrows its figure, and is as cheap to make as a reference. A view of a const figure only
/// reads.
class FigureView {
public:
    explicit FigureView(CDraw0& figure) : m_figure(&figure), m_editable(&figure) {}
    explicit FigureView(const CDraw0& figure) : m_figure(&figure) {}
    explicit FigureView(const CDraw0&&) = delete;

    const CDraw0& Figure() const { return *m_figure; }

    /// The point by which the figure is placed and picked, and at which its label stands: the
    /// point, the centre, the origin, a line's step point, a distance's first end, the first
    /// corner, the angle's first outer end.
    FigurePoint Anchor() const { return PointAt(kFirst); }
    void SetAnchor(const CDPoint& p) { SetPointAt(kFirst, p); }

protected:
    enum Slot : std::size_t { kFirst = 0, kSecond = 1, kThird = 2, kFourth = 3 };

    FigurePoint PointAt(Slot n) const {
        const auto& v = m_figure->m_fValue;
        return {v[3 * n], v[3 * n + 1], v[3 * n + 2]};
    }
    void SetPointAt(Slot n, const CDPoint& p) { Edit().SetPoint(n, p.x, p.y, p.z); }

    /// Value `i` of the twelve, 0 to 11.
    float ValueAt(std::size_t i) const { return m_figure->m_fValue[i]; }
    void SetValueAt(std::size_t i, double value) { Edit().m_fValue[i] = static_cast<float>(value); }

    CDraw0& Edit() {
        assert(m_editable && "the view was made from a const figure");
        return *m_editable;
    }

private:
    const CDraw0* m_figure;
    CDraw0* m_editable = nullptr;
};

/// A point, or a datum frame's origin.
class PointFigure : public FigureView {
public:
    using FigureView::FigureView;

    FigurePoint At() const { return Anchor(); }
    void SetAt(const CDPoint& p) { SetAnchor(p); }
};

/// A figure whose two ends stand in consecutive points, the first of them point `kStart`.
template <std::size_t kStart>
class SegmentFigure : public FigureView {
public:
    using FigureView::FigureView;

    FigurePoint Start() const { return PointAt(kFrom); }
    FigurePoint End() const { return PointAt(kTo); }
    void SetEnds(const CDPoint& start, const CDPoint& end) {
        SetPointAt(kFrom, start);
        SetPointAt(kTo, end);
    }

private:
    static constexpr Slot kFrom = static_cast<Slot>(kStart);
    static constexpr Slot kTo = static_cast<Slot>(kStart + 1);
};

/// After the step's point, the start and the end.
using LineFigure = SegmentFigure<1>;
/// The two ends.
using DistanceFigure = SegmentFigure<0>;

/// A circle, a radius, a diameter or an arc.
class RoundFigure : public FigureView {
public:
    using FigureView::FigureView;

    FigurePoint Centre() const { return Anchor(); }
    void SetCentre(const CDPoint& p) { SetAnchor(p); }

    float Radius() const { return ValueAt(kRadius); }
    /// The radius alone: what follows it is left as it stands.
    void SetRadius(double radius) { SetValueAt(kRadius, radius); }
    /// The radius, with the angles after it cleared.
    void SetOnlyRadius(double radius) { SetPointAt(kSecond, {radius, 0, 0}); }

protected:
    static constexpr std::size_t kRadius = 3;
};

class ArcFigure : public RoundFigure {
public:
    using RoundFigure::RoundFigure;

    float StartAngle() const { return ValueAt(kStartAngle); }
    float EndAngle() const { return ValueAt(kEndAngle); }
    void SetAngles(double start, double end) {
        SetValueAt(kStartAngle, start);
        SetValueAt(kEndAngle, end);
    }

private:
    static constexpr std::size_t kStartAngle = 4;
    static constexpr std::size_t kEndAngle = 5;
};

/// CDraw0::SetEllipse makes one from its full axes.
class EllipseFigure : public FigureView {
public:
    using FigureView::FigureView;

    FigurePoint Centre() const { return Anchor(); }
    void SetCentre(const CDPoint& p) { SetAnchor(p); }
    /// Along the ellipse's own y axis.
    float SemiAxisY() const { return PointAt(kSecond).x; }
    /// Along the ellipse's own x axis.
    float SemiAxisX() const { return PointAt(kSecond).y; }
    /// Of its own x axis from x towards y, radians.
    float Turn() const { return PointAt(kSecond).z; }
};

/// The ends of an angle's two legs.
class AngleFigure : public FigureView {
public:
    using FigureView::FigureView;

    /// The first leg from its outer end to its inner one, then the second from its inner end to
    /// its outer one.
    std::array<FigurePoint, 4> Ends() const {
        return {PointAt(kFirst), PointAt(kSecond), PointAt(kThird), PointAt(kFourth)};
    }
    /// The first leg's ends: from the outer one to the inner one.
    void SetFirstLeg(const CDPoint& outer, const CDPoint& inner) {
        SetPointAt(kFirst, outer);
        SetPointAt(kSecond, inner);
    }
    /// The second leg's ends: from the inner one to the outer one.
    void SetSecondLeg(const CDPoint& inner, const CDPoint& outer) {
        SetPointAt(kThird, inner);
        SetPointAt(kFourth, outer);
    }
};

/// A slot's or a plane's outline.
class OutlineFigure : public FigureView {
public:
    using FigureView::FigureView;

    /// In order round the outline.
    std::array<FigurePoint, 4> Corners() const {
        return {PointAt(kFirst), PointAt(kSecond), PointAt(kThird), PointAt(kFourth)};
    }
    void SetCorners(const std::array<CDPoint, 4>& corners) {
        for (const Slot n : {kFirst, kSecond, kThird, kFourth})
            SetPointAt(n, corners[n]);
    }
};

/// A sphere, a cylinder or a cone.
class SolidFigure : public FigureView {
public:
    using FigureView::FigureView;

    /// The centre, or a cone's apex.
    FigurePoint Centre() const { return Anchor(); }
    void SetCentre(const CDPoint& p) { SetAnchor(p); }
    float Radius() const { return PointAt(kSecond).x; }
    /// The radius, with the rest of its point cleared.
    void SetRadius(double radius) { SetPointAt(kSecond, {radius, 0, 0}); }
    /// The turns about x, y and z, in degrees, that bring the body's own z axis onto its axis.
    FigurePoint Turns() const { return PointAt(kThird); }
    /// The turns for an axis along `direction`, of any length.
    void SetAxis(const CDPoint& direction) {
        Edit().SetTurnsOnto(kThird, direction.x, direction.y, direction.z);
    }
};

/// Where a drawing's repeated steps begin or end, with the loop's number and its count.
class LoopMarkFigure : public FigureView {
public:
    using FigureView::FigureView;

    FigurePoint Position() const { return Anchor(); }
    /// The number that pairs the start with its end.
    float Number() const { return ValueAt(kNumber); }
    float Count() const { return ValueAt(kCount); }

private:
    static constexpr std::size_t kNumber = 9;
    static constexpr std::size_t kCount = 10;
};

}  // namespace kep
