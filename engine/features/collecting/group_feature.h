// The Group step, which repeats the active tool at each position of a position group.
#pragma once

#include "engine/features/outline/computed_feature.h"

namespace kep {

/// A step that leads the stage from place to place, and has no geometry of its own.
class CRovingFeature : public CGeometryBaseFeature {
public:
    bool Create(CItem item) override;
    bool GetSetup(CItem& item, int layout) override;

protected:
    CRovingFeature(CEngine& engine, StepKind kind, NameSlot slot)
        : CGeometryBaseFeature(engine, kind, slot, {}) {}

    bool Settle(CItem& item) override;
};

class CGroupFeature : public CRovingFeature {
public:
    explicit CGroupFeature(CEngine& engine)
        : CRovingFeature(engine, StepKind::Group, NameSlot::Group) {}

    bool Delete(CItem& item) override;
    /// Moves the group's positions and what was found at them.
    bool Shift(CItem& item, const CDPoint& offset, int mode) override;

    /// Is called again and again: each call measures where the last one sent the stage, and sends
    /// it on. The run position's sub-index follows the group's, and is `kWholeLine` at the end.
    bool Run(CItem& item, RUN_STRUCT& run) override;
    void Draw(CItem& item) override;

private:
    PickTerms NextPick() const override;
    bool Settle(CItem& item) override;
    bool Compute(CItem&, bool) override { return true; }
    std::string Detail(const CItem& item) const override;

    bool MeasureHere(CItem& item);
    void MoveOn(const CItem& item, RUN_STRUCT& run);
};

}  // namespace kep
