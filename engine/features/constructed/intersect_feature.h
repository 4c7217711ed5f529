// The Intersect step: where lines and circles cross, where a line meets a plane, and the line in
// space that two planes have in common.
#pragma once

#include "engine/features/constructed/construction_outline.h"

namespace kep {

class CIntersectConstructFeature : public CConstructBaseFeature {
public:
    explicit CIntersectConstructFeature(CEngine& engine)
        : CConstructBaseFeature(engine, StepKind::Intersect) {}

    bool CanSetup(const CItem& item) const override {
        return IntersectStep{item}.HasTwoSolutions();
    }
    bool Setup(CItem& item) override { return !CanSetup(item) || AskSetupAndRecalculate(item); }

private:
    PickTerms NextPick() const override;
    std::optional<KindBit> Decide(CItem& item, const Operands& operands) const override;
    std::optional<Construction> Construct(CItem& item, const Operands& operands) const override;
};

}  // namespace kep
