// The 3D Line step: the least-squares line in space through the points of its sources.
#pragma once

#include "engine/features/outline/computed_feature.h"

namespace kep {

class C3DLineFeature : public CGeometryBaseFeature {
public:
    explicit C3DLineFeature(CEngine& engine)
        : CGeometryBaseFeature(engine, StepKind::Line3D, NameSlot::Line3D, {KindBit::Line3D}) {}

    bool CanSetup(const CItem&) const override { return false; }
    bool Setup(CItem& item) override { return AskSetupAndRecalculate(item); }
    void Draw(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    PickTerms NextPick() const override;
    bool Compute(CItem& item, bool showMessages) override;
};

}  // namespace kep
