// The Slot step: a four-sided opening from its corners or its sides, picked in any order. It must
// lie square enough to the machine to have a corner in each quadrant about its centre.
#pragma once

#include "engine/features/outline/computed_feature.h"

namespace kep {

class CSlotFeature : public CGeometryBaseFeature {
public:
    explicit CSlotFeature(CEngine& engine)
        : CGeometryBaseFeature(engine, StepKind::Slot, NameSlot::Slot,
                               {KindBit::Slot, KindBit::Point}) {}

    bool CanSetup(const CItem&) const override { return false; }
    bool Setup(CItem&) override { return true; }
    void Draw(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    PickTerms NextPick() const override;
    bool Classify(CItem& item) override;
    bool Compute(CItem& item, bool showMessages) override;
};

}  // namespace kep
