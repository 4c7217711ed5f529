/*
 * Makes the middle of two points, the bisector of two lines, or the mirror image of a point or
 * line. The kind of the first source decides what comes out, and a line result also carries a
 * point.
 */
#include "engine/features/constructed/symmetry_features.h"

namespace kep {

PickTerms CBisectConstructFeature::NextPick() const {
    using enum KindBit;
    return TwoPicks({Point, Line}, {PickHas(0, Line) ? Line : Point});
}

std::optional<Construction> CBisectConstructFeature::Construct(CItem&,
                                                               const Operands& operands) const {
    const CDPoint first = PointOf(operands.first);
    const CDPoint second = PointOf(operands.second);
    CDPoint middle = Midpoint(first, second);
    if (!operands.first.Has(KindBit::Line)) {
        middle.w = (first.w + second.w) / 2;
        return Construction{middle};
    }
    // This copy of the second line is turned into the bisector in place. If the second source
    // gives no line, a first source that is a line yields nothing.
    std::optional<CDLine> bisector = LineGivenBy(operands.second);
    if (!bisector || !bisector->Bisect(LineOf(operands.first)))
        return std::nullopt;
    return Construction{middle, bisector};
}

double CBisectConstructFeature::Reach(const Operands& operands) const {
    // Sizes of 40 and 60 give 50.
    return (operands.first.m_Draw.m_dSize + operands.second.m_Draw.m_dSize) / 2;
}

PickTerms CMirrorConstructFeature::NextPick() const {
    return TwoPicks({KindBit::Point, KindBit::Line}, {KindBit::Line});
}

std::optional<Construction> CMirrorConstructFeature::Construct(CItem&,
                                                               const Operands& operands) const {
    const std::optional<CDLine> mirror = LineGivenBy(operands.second);
    Construction image{PointOf(operands.first)};
    if (!mirror || !image.point.Mirror(*mirror))
        return std::nullopt;
    // The point is already mirrored by now, for a line as well. The line is copied into the image
    // and mirrored there, and if that fails the half-filled image is dropped.
    if (operands.first.Has(KindBit::Line) &&
        !image.line.emplace(LineOf(operands.first)).Mirror(*mirror))
        return std::nullopt;
    return image;
}

}  // namespace kep
