// The Plane step: fitted to the points of its sources, or the mean of other planes.
#pragma once

#include "engine/features/outline/computed_feature.h"

namespace kep {

/// Its fields are those of `FittedStep`, and the plane that `PlaneOf` reads.
class CPlaneFeature : public CGeometryBaseFeature {
public:
    explicit CPlaneFeature(CEngine& engine)
        : CGeometryBaseFeature(engine, StepKind::Plane, NameSlot::Plane, {KindBit::Plane}) {}

    bool CanSetup(const CItem&) const override { return false; }
    bool Setup(CItem&) override { return true; }
    void Draw(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    PickTerms NextPick() const override;
    void Prompt(const PickTerms& terms) const override;
    bool Compute(CItem& item, bool showMessages) override;
};

}  // namespace kep
