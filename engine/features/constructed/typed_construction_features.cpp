/*
 * Moves a point by a typed offset or turns a point or line by a typed angle. Decide notes in the
 * item whether a point or a line comes out, and Construct follows that noted mode rather than
 * working it out again.
 */
#include "engine/features/constructed/typed_construction_features.h"

#include "engine/engine.h"

namespace kep {
namespace {

KindBit NoteMode(CItem& item, KindBit gives) {
    TypedConstructionStep{item}.SetMode(gives == KindBit::Line ? ConstructMode::Line
                                                               : ConstructMode::Point);
    return gives;
}

}  // namespace

std::optional<KindBit> COffsetConstructFeature::Decide(CItem& item, const Operands&) const {
    // One source is a point to move; any other number is taken as a point and a line for a
    // parallel.
    return NoteMode(item, item.m_arrName.size() == 1 ? KindBit::Point : KindBit::Line);
}

std::optional<Construction> COffsetConstructFeature::Construct(CItem& item,
                                                               const Operands& operands) const {
    const OffsetStep step{item};
    if (step.Mode() != ConstructMode::Point)
        return step.Mode() == ConstructMode::Line ? ParallelOf(operands) : std::nullopt;

    CDPoint point = PointOf(operands.first);
    // The offset counts along the axes of the named frame, so the point goes into the frame, is
    // moved and comes back out. In a frame turned 90 degrees, an offset of 10 in X moves the point
    // 10 along the machine's Y.
    Engine().GetFrame(step.FrameName(), point);
    point = point + step.Offset();
    Engine().GetReverseFrame(step.FrameName(), point);
    return Construction{point};
}

std::optional<KindBit> CRotateConstructFeature::Decide(CItem& item,
                                                       const Operands& operands) const {
    return NoteMode(item, LikeFirst(operands));
}

std::optional<Construction> CRotateConstructFeature::Construct(CItem& item,
                                                               const Operands& operands) const {
    const RotateStep step{item};
    const CDPoint centre = PointOf(operands.second);
    Construction turned{PointOf(operands.first)};
    turned.point.Rotate(centre, step.Angle());
    // Returns before a line is asked for, since a plain point has none to give.
    if (step.Mode() == ConstructMode::Point)
        return turned;

    turned.line = LineGivenBy(operands.first);
    if (step.Mode() != ConstructMode::Line || !turned.line)
        return std::nullopt;
    // Uses the centre and angle that turned the point above, so point and line stay together.
    turned.line->Rotate(centre, step.Angle());
    return turned;
}

}  // namespace kep
