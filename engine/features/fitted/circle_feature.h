// The Circle and Arc steps: fitted to the points of their sources, or taken over from a round tool.
#pragma once

#include "engine/features/outline/computed_feature.h"
#include "engine/features/outline/figures.h"

namespace kep {

class CTool;

/// What the two kinds share.
class CRoundFeature : public CGeometryBaseFeature {
public:
    bool CanSetup(const CItem& item) const override;

protected:
    CRoundFeature(CEngine& engine, StepKind kind, NameSlot slot);

    PickTerms NextPick() const override;
    bool Classify(CItem& item) override;
    bool Compute(CItem& item, bool showMessages) override;

    /// The record of a circle or arc tool step; null for any other item, or for none.
    const CTool* RoundToolOf(const CItem* source) const;
};

class CCircleFeature : public CRoundFeature {
public:
    explicit CCircleFeature(CEngine& engine)
        : CRoundFeature(engine, StepKind::Circle, NameSlot::Circle) {}

    void Draw(CItem& item) override;

private:
    bool Classify(CItem& item) override;
};

class CArcFeature : public CRoundFeature {
public:
    explicit CArcFeature(CEngine& engine) : CRoundFeature(engine, StepKind::Arc, NameSlot::Arc) {}

    void Draw(CItem& item) override;

private:
    ArcSweep SweepOf(const CItem& item) const;
};

}  // namespace kep
