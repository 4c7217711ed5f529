// The points that circles give: crossings, nearest and farthest points, and tangent contacts.
#include "engine/geometry/circle.h"
#include "engine/geometry/line.h"
#include "engine/geometry/point.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kep {
namespace {

/// A line whose unit normal has less than this along x is horizontal.
constexpr double kHorizontal = 1e-20;

/// Coordinates in XY along the way from one point to another, and to the left of it.
class Baseline {
public:
    Baseline(const CDPoint& from, const CDPoint& to)
        : m_from(from),
          m_length(from.Distance(to, ProjectionPlane::XY)),
          m_direction(std::atan2(to.y - from.y, to.x - from.x)) {}

    double Length() const { return m_length; }

    PlanePoint At(double along, double left) const {
        const double cos = std::cos(m_direction);
        const double sin = std::sin(m_direction);
        return {m_from.x + along * cos - left * sin, m_from.y + along * sin + left * cos};
    }

private:
    CDPoint m_from;
    double m_length;
    double m_direction;
};

/// The radius that points at `target`, which need not lie at the circle's height.
std::optional<CDPoint> RadiusTowards(const CDCircle& circle, const CDPoint& target) {
    CDPoint outward = target - circle.centre;
    if (circle.plane != ProjectionPlane::Space) {
        CDPoint flat;
        flat.SetIn(circle.plane, outward.In(circle.plane));
        outward = flat;
    }
    if (outward.Length() == 0)
        return std::nullopt;
    return Normalized(outward) * circle.radius;
}

/// The contacts of a tangent common to two circles. Both radii that end on it are normal to it,
/// which fixes their angle t to the line of centres: d cos t = r1 - r2, where r2 counts as negative
/// for a tangent that passes between the circles.
bool CommonTangent(const CDCircle& first, const CDCircle& second, bool between, bool leavesLeft,
                   CDPoint& onFirst, CDPoint& onSecond) {
    const Baseline centres(first.centre, second.centre);
    const double r1 = first.radius;
    const double r2 = between ? -second.radius : second.radius;
    if (!(std::abs(r1 - r2) < centres.Length()))
        return false;
    const double cos = (r1 - r2) / centres.Length();
    const double sin = (leavesLeft ? 1 : -1) * std::sqrt((1 - cos) * (1 + cos));
    onFirst.SetIn(ProjectionPlane::XY, centres.At(r1 * cos, r1 * sin));
    onFirst.z = first.centre.z;
    onSecond.SetIn(ProjectionPlane::XY, centres.At(centres.Length() + r2 * cos, r2 * sin));
    onSecond.z = second.centre.z;
    return true;
}

}  // namespace

bool CDPoint::Intersect(Crossing which, const CDLine& line, const CDCircle& circle) {
    CDPoint foot = circle.Point();
    if (line.plane != ProjectionPlane::XY || !foot.Project(line))
        return false;
    const double offCentre = line.Distance(circle.centre);
    if (!(offCentre <= circle.radius))
        return false;

    CDPoint towardsFirst = Normalized({line.b, -line.a, 0});
    const bool horizontal = std::abs(towardsFirst.y) < kHorizontal;
    if (horizontal ? towardsFirst.x < 0 : towardsFirst.y > 0)
        towardsFirst = towardsFirst * -1;
    const double halfChord = std::sqrt((circle.radius - offCentre) * (circle.radius + offCentre));
    MoveTo(foot + towardsFirst * (which == Crossing::First ? halfChord : -halfChord));
    return true;
}

bool CDPoint::Intersect(Crossing which, const CDCircle& first, const CDCircle& second) {
    MoveTo(Midpoint(first.centre, second.centre));
    const Baseline centres(first.centre, second.centre);
    const double d = centres.Length();
    const double r1 = first.radius;
    const double r2 = second.radius;
    if (d == 0 || r1 + r2 < d || std::min(r1, r2) + d < std::max(r1, r2))
        return false;

    // The law of cosines; the clamp takes up the rounding of circles that only touch.
    const double along = std::max(-r1, std::min((r1 * r1 + d * d - r2 * r2) / (2 * d), r1));
    const double left = std::sqrt((r1 - along) * (r1 + along));
    SetIn(ProjectionPlane::XY, centres.At(along, which == Crossing::First ? left : -left));
    z = first.centre.z;
    return true;
}

bool CDPoint::Connect(Contact contact, const CDPoint& from, const CDCircle& circle) {
    switch (contact) {
    case Contact::Centre: MoveTo(circle.centre); return true;
    case Contact::Nearest:
    case Contact::Farthest: {
        const auto radius = circle.radius == 0 ? CDPoint{} : RadiusTowards(circle, from);
        if (!radius)
            return false;
        *this = circle.Point() + *radius * (contact == Contact::Nearest ? 1 : -1);
        return true;
    }
    case Contact::TangentLeft:
    case Contact::TangentRight: {
        CDPoint start;
        return CommonTangent({from, 0}, circle, false, contact == Contact::TangentLeft, start,
                             *this);
    }
    default: return false;
    }
}

bool CDPoint::Connect(Contact contact, const CDLine& line, const CDCircle& circle, CDPoint& foot) {
    CDPoint nearest = circle.Point();
    if (!nearest.Project({line.a, line.b, line.c}))
        return false;
    foot.MoveTo(nearest);
    return Connect(contact, foot, circle);
}

bool CDPoint::Connect(Contact contact, const CDCircle& first, const CDCircle& second,
                      CDPoint& onSecond) {
    const auto alongCentres = [&](Contact atFirst, Contact atSecond) {
        return Connect(atFirst, second.centre, first) &&
               onSecond.Connect(atSecond, first.centre, second);
    };
    const auto tangent = [&](bool between, bool leavesLeft) {
        return CommonTangent(first, second, between, leavesLeft, *this, onSecond);
    };

    switch (contact) {
    case Contact::Centre:
    case Contact::Nearest:
    case Contact::Farthest: return alongCentres(contact, contact);
    case Contact::NearestToFarthest: return alongCentres(Contact::Nearest, Contact::Farthest);
    case Contact::FarthestToNearest: return alongCentres(Contact::Farthest, Contact::Nearest);
    case Contact::TangentLeft:
    case Contact::TangentRight: return tangent(true, contact == Contact::TangentRight);
    case Contact::OuterTangentLeft:
    case Contact::OuterTangentRight:
        // These tangents meet beyond the smaller circle, and the sides are seen from there.
        return tangent(false,
                       (contact == Contact::OuterTangentLeft) != (first.radius > second.radius));
    }
    return false;
}

}  // namespace kep
