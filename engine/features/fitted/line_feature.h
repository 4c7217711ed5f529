// The Line step: joins two points or circles, or is fitted to more points, in a coordinate plane.
#pragma once

#include <optional>

#include "engine/features/fitted/line_fit.h"
#include "engine/features/outline/computed_feature.h"

namespace kep {

class CLineFeature : public CGeometryBaseFeature {
public:
    explicit CLineFeature(CEngine& engine)
        : CGeometryBaseFeature(engine, StepKind::Line, NameSlot::Line, {KindBit::Line}) {}

    bool CanSetup(const CItem& item) const override;
    bool Setup(CItem& item) override { return AskSetupAndRecalculate(item); }
    void Draw(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;

private:
    PickTerms NextPick() const override;
    bool Classify(CItem& item) override;
    bool Compute(CItem& item, bool showMessages) override;

    SourcePair PairOf(const CItem& item) const;
};

}  // namespace kep
