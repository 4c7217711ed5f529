// The Define step: a point, line, circle or arc that is typed in instead of measured, and may be
// placed relative to one point of the program.
#pragma once

#include "engine/features/outline/computed_feature.h"

namespace kep {

/// Its run flag tells the dialog that the step exists already.
class CDefineFeature : public CComputedFeature {
public:
    explicit CDefineFeature(CEngine& engine)
        : CComputedFeature(engine, StepKind::DefineFeature, NameSlot::None, {}) {}

    bool Edit(StepKind kind, int argument) override;
    bool Setup(CItem& item) override;
    void Draw(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;
    bool Create(CItem item) override;

private:
    PickTerms NextPick() const override;
    bool Settle(CItem& item) override;
    bool Compute(CItem& item, bool showMessages) override;
    std::string Detail(const CItem& item) const override;

    /// Where typed coordinates lie on the machine.
    CDPoint Place(const CItem& item, CDPoint typed) const;
};

}  // namespace kep
