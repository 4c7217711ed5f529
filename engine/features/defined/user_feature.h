// The User Feature step: a point, line or circle that the user extension library computes.
#pragma once

#include "engine/features/outline/computed_feature.h"

namespace kep {

class CUserFeature : public CComputedFeature {
public:
    explicit CUserFeature(CEngine& engine)
        : CComputedFeature(engine, StepKind::UserFeature, NameSlot::None, {}) {}

    /// `argument` is the number of the library's feature.
    TeachResult Teach(StepKind kind, int argument) override;
    bool CanSetup(const CItem& item) const override;
    /// The new parameters take effect at the next calculation.
    bool Setup(CItem& item) override;
    void Draw(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    PickTerms NextPick() const override;
    bool Settle(CItem& item) override;
    bool Compute(CItem& item, bool showMessages) override;
    std::string Detail(const CItem& item) const override;
};

}  // namespace kep
