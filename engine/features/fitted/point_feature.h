// The Point step: typed in, offset from one point, or combined from several.
#pragma once

#include <optional>
#include <span>

#include "engine/features/outline/computed_feature.h"

namespace kep {

class PointStep;

class CPointFeature : public CGeometryBaseFeature {
public:
    explicit CPointFeature(CEngine& engine)
        : CGeometryBaseFeature(engine, StepKind::Point, NameSlot::Point, {KindBit::Point}) {}

    void Draw(CItem& item) override;

private:
    PickTerms NextPick() const override;
    bool Compute(CItem& item, bool showMessages) override;
    std::string Detail(const CItem& item) const override;

    /// `base` is in the step's frame.
    void PlaceOffsetFrom(const CDPoint& base, PointStep& step) const;
    std::optional<CDPoint> Combine(const PointStep& step, std::span<const CDPoint> points) const;
    CDPoint Extreme(const PointStep& step, std::span<const CDPoint> points) const;
    bool IsEdge(const CItem& source) const;
};

}  // namespace kep
