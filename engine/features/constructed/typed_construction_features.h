// The constructions that apply a value which the operator types.
#pragma once

#include "engine/features/constructed/construction_outline.h"

namespace kep {

/// A point moved within a frame. A text program can also give a point and a line, for a parallel.
class COffsetConstructFeature : public CConstructBaseFeature {
public:
    explicit COffsetConstructFeature(CEngine& engine)
        : CConstructBaseFeature(engine, StepKind::Offset, 1) {}

    bool CanSetup(const CItem&) const override { return true; }
    bool Setup(CItem& item) override { return AskSetupAndRecalculate(item); }

private:
    PickTerms NextPick() const override { return Exactly(1, {KindBit::Point}, " (=1"); }
    std::optional<KindBit> Decide(CItem& item, const Operands& operands) const override;
    std::optional<Construction> Construct(CItem& item, const Operands& operands) const override;
};

/// A point turned about a centre, or the line through a centre at an angle to another.
class CRotateConstructFeature : public CConstructBaseFeature {
public:
    explicit CRotateConstructFeature(CEngine& engine)
        : CConstructBaseFeature(engine, StepKind::Rotate) {}

    bool Setup(CItem& item) override { return AskSetupAndRecalculate(item); }

private:
    PickTerms NextPick() const override {
        return TwoPicks({KindBit::Point, KindBit::Line}, {KindBit::Point});
    }
    std::optional<KindBit> Decide(CItem& item, const Operands& operands) const override;
    std::optional<Construction> Construct(CItem& item, const Operands& operands) const override;
};

}  // namespace kep
