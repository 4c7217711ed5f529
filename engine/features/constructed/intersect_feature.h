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
    /// Afterwards the dialog opens on any two sources, even with no crossing to choose.
    bool CanSetupLater(const CItem& item) const override { return item.m_arrName.size() == 2; }
    bool SetupLater(CItem& item) override {
        return !CanSetupLater(item) || AskSetupAndRecalculate(item);
    }

private:
    PickTerms NextPick() const override;
    std::optional<KindBit> Decide(CItem& item, const Operands& operands) const override;
    std::optional<Construction> Construct(CItem& item, const Operands& operands) const override;
};

}  // namespace kep
