// The constructions from a point and a line, which may be picked in either order.
#pragma once

#include "engine/features/constructed/construction_outline.h"

namespace kep {

/// The line through the point that is parallel to the line.
class CParallelConstructFeature : public CConstructBaseFeature {
public:
    explicit CParallelConstructFeature(CEngine& engine, StepKind kind = StepKind::Parallel)
        : CConstructBaseFeature(engine, kind) {}

private:
    PickTerms NextPick() const override;
    std::optional<KindBit> Decide(CItem&, const Operands&) const override { return KindBit::Line; }
    std::optional<Construction> Construct(CItem&, const Operands& operands) const override {
        return ParallelOf(operands);
    }
};

/// The line through the point that is square to the line. It lies about the middle of the two.
class CPerpendicularConstructFeature : public CParallelConstructFeature {
public:
    explicit CPerpendicularConstructFeature(CEngine& engine)
        : CParallelConstructFeature(engine, StepKind::Perpendicular) {}

private:
    std::optional<Construction> Construct(CItem& item, const Operands& operands) const override;
};

/// The foot of the point on the line, or on a plane.
class CProjectConstructFeature : public CConstructBaseFeature {
public:
    explicit CProjectConstructFeature(CEngine& engine)
        : CConstructBaseFeature(engine, StepKind::Project) {}

private:
    PickTerms NextPick() const override;
    std::optional<KindBit> Decide(CItem&, const Operands&) const override { return KindBit::Point; }
    std::optional<Construction> Construct(CItem& item, const Operands& operands) const override;
};

}  // namespace kep
