/*
 * Finds where two picked sources cross, or the line that two planes share. Decide matches the
 * kinds of the pair against a table and writes the type and a starting solution into the item.
 * Construct reads that type back, without testing the kinds again, and hands the operands to the
 * matching helper. A helper that finds no crossing returns false, which ends as an empty result.
 */
#include "engine/features/constructed/intersect_feature.h"

#include <algorithm>

namespace kep {
namespace {

using enum KindBit;

// Kinds are matched by position, so a mixed pair has a row for each order of picking. A source
// that is both circle and line, paired with a line, gives LineCircle and never reaches LineLine.
struct CrossingPair {
    KindBit first;
    KindBit second;
    IntersectType type;
};

/// Some steps are of several kinds, so the order matters.
constexpr CrossingPair kCrossingPairs[] = {
    {Circle, Circle, IntersectType::CircleCircle}, {Circle, Line, IntersectType::LineCircle},
    {Plane, Plane, IntersectType::PlanePlane},     {Plane, Line, IntersectType::LinePlane},
    {Line, Circle, IntersectType::LineCircle},     {Line, Plane, IntersectType::LinePlane},
    {Line, Line, IntersectType::LineLine},
};

/// The geometry puts the lower crossing first, and on a nearly level line the slightest tilt
/// decides which that is. So they are put in the order in which the step first found them.
bool CrossLineAndCircle(IntersectStep& step, const Operands& operands, CDPoint& crossing) {
    const auto& [circle, line] = operands.LedBy({Circle});
    CDPoint first;
    CDPoint second;
    if (!first.Intersect(Crossing::First, LineOf(line), CircleOf(circle)) ||
        !second.Intersect(Crossing::Second, LineOf(line), CircleOf(circle)))
        return false;
    // A chord of zero length counts as not taught yet. Where the line just touches the circle it
    // stays zero, and the dot product below is then 0, so nothing is swapped.
    if (step.TaughtChord().Length() == 0)
        step.SetTaughtChord(second - first);
    // Taught from (-5, 0) to (5, 0.1), the chord is (10, 0.1). If a tilt later makes the geometry
    // start at (5, 0) and end at (-5, 0.1), the dot product is about -100, and the swap restores
    // the taught order.
    if (Dot(second - first, step.TaughtChord()) < 0)
        std::swap(first, second);
    // Replaces X and Y alone, so the mean height set in Construct stays.
    crossing.SetIn(ProjectionPlane::XY,
                   (step.Solution() == Crossing::First ? first : second).In(ProjectionPlane::XY));
    return true;
}

bool CrossCircles(const IntersectStep& step, const Operands& circles, CDPoint& crossing) {
    CDPoint found;
    if (!found.Intersect(step.Solution(), CircleOf(circles.first), CircleOf(circles.second)))
        return false;
    crossing.SetIn(ProjectionPlane::XY, found.In(ProjectionPlane::XY));
    return true;
}

bool CrossLineAndPlane(const Operands& operands, CDPoint& crossing) {
    const auto& [plane, line] = operands.LedBy({Plane});
    crossing.MoveTo(PointOf(line));
    return crossing.Intersect(LineOf(line), PlaneOf(plane));
}

/// Stores the common line, and moves `near` onto it.
bool CrossPlanes(CItem& item, const Operands& planes, CDPoint& near) {
    CD3Line common;
    if (!PlaneOf(planes.first).Intersect(PlaneOf(planes.second), common))
        return false;
    // Needs a direction of unit length. On a line through (0, 0, 5) along X, near = (3, 4, 9)
    // gives a dot product of 3 and moves to (3, 0, 5).
    near = common.point + common.direction * Dot(near - common.point, common.direction);
    common.point = near;
    common.SetD3Line(item);
    return true;
}

}  // namespace

PickTerms CIntersectConstructFeature::NextPick() const {
    std::vector<KindBit> second;
    // Flat kinds are tested first, so a source that is both Line and Line3D is offered flat
    // partners.
    if (PickHas(0, Line) || PickHas(0, Circle))
        second = {Line, Circle};
    else if (PickHas(0, Line3D))
        second = {Plane, Sphere, Cylinder, Cone};
    else if (PickHas(0, Plane))
        second = {Plane, Line3D};
    else if (PickHas(0, Sphere) || PickHas(0, Cylinder) || PickHas(0, Cone))
        second = {Line3D};
    return TwoPicks({Line, Circle, Line3D, Plane, Sphere, Cylinder, Cone}, std::move(second));
}

std::optional<KindBit> CIntersectConstructFeature::Decide(CItem& item,
                                                          const Operands& operands) const {
    const auto* pair = std::ranges::find_if(kCrossingPairs, [&](const CrossingPair& candidate) {
        return operands.first.Has(candidate.first) && operands.second.Has(candidate.second);
    });
    if (pair == std::end(kCrossingPairs)) {
        Fail(EngineText::UnsupportedCase);
        return std::nullopt;
    }
    IntersectStep step{item};
    step.SetType(pair->type);
    step.SetSolution(Crossing::First);
    return pair->type == IntersectType::PlanePlane ? Line3D : Point;
}

std::optional<Construction> CIntersectConstructFeature::Construct(CItem& item,
                                                                  const Operands& operands) const {
    IntersectStep step{item};
    // Flat shapes cross at their mean height.
    CDPoint at = Midpoint(PointOf(operands.first), PointOf(operands.second));
    // A type without a case leaves the switch and counts as no crossing.
    const bool crossed = [&] {
        switch (step.Type()) {
        case IntersectType::LineLine:
            return at.Intersect(LineOf(operands.first), LineOf(operands.second));
        case IntersectType::LineCircle: return CrossLineAndCircle(step, operands, at);
        case IntersectType::CircleCircle: return CrossCircles(step, operands, at);
        case IntersectType::LinePlane: return CrossLineAndPlane(operands, at);
        case IntersectType::PlanePlane: return CrossPlanes(item, operands, at);
        }
        return false;
    }();
    return crossed ? std::optional{Construction{at}} : std::nullopt;
}

}  // namespace kep
