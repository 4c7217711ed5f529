/*
 * Builds a perpendicular or a foot from a point and a line or plane, and sets which kinds may be
 * picked for these and for a parallel. LedBy sorts the operands, so Construct does not depend on
 * the order of picking.
 */
#include "engine/features/constructed/point_line_features.h"

namespace kep {

PickTerms CParallelConstructFeature::NextPick() const {
    using enum KindBit;
    return TwoPicks({Point, Line}, {PickHas(0, Line) ? Point : Line});
}

std::optional<Construction> CPerpendicularConstructFeature::Construct(
    CItem&, const Operands& operands) const {
    const auto& [lineStep, pointStep] = operands.LedBy({KindBit::Line});
    std::optional<CDLine> line = LineGivenBy(lineStep);
    CDPoint point = PointOf(pointStep);
    CDPoint foot = point;
    // The foot has to be taken before Perpendicular below, which turns this same line away from
    // its given direction.
    if (!line || !foot.Project(*line))
        return std::nullopt;
    line->Perpendicular(point);
    // For a line along X and a point at (4, 6) the foot is (4, 0), and the result is centred at
    // (4, 3).
    point.MoveTo(Midpoint(point, foot));
    return Construction{point, line};
}

PickTerms CProjectConstructFeature::NextPick() const {
    using enum KindBit;
    if (PickHas(0, Line) || PickHas(0, Plane))
        return TwoPicks({Point, Line, Plane}, {Point});
    return TwoPicks({Point, Line, Plane}, {Line, Plane});
}

std::optional<Construction> CProjectConstructFeature::Construct(CItem&,
                                                                const Operands& operands) const {
    const auto& [target, pointStep] = operands.LedBy({KindBit::Line, KindBit::Plane});
    CDPoint foot = PointOf(pointStep);
    // A target that is both line and plane is treated as a line.
    if (target.Has(KindBit::Line))
        return foot.Project(LineOf(target)) ? std::optional{Construction{foot}} : std::nullopt;
    if (!target.Has(KindBit::Plane))
        return std::nullopt;
    foot.Project(PlaneOf(target));
    return Construction{foot};
}

}  // namespace kep
