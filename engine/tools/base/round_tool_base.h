// The base of the tools that scan a ring: size x is its inner radius and size y its outer. They do
// not turn; the turn commands reverse their scan.
#pragma once

#include "engine/tools/base/image_tool.h"

namespace kep {

/// The inner and outer radius nearest to those wanted that a ring about `center` may have.
ToolSize LimitRadii(ToolSize wanted, ToolSize smallest, Point center, Size image);

class CRoundToolBase : public CImageToolFeature {
public:
    /// What the traits of a round tool say that it gives.
    static constexpr KindMask kGives{KindBit::Point, KindBit::Circle, KindBit::Area};

    using CImageToolFeature::CImageToolFeature;

    void Direction(double) override { ReverseScan(); }
    bool IfMove(Point pointer) const override;
    /// x widens the inner radius and y the outer.
    void SizeRelative(Point by) override;

protected:
    Rect SearchRegion() const override;
    std::optional<Overshoot> FindOvershoot(const ToolPlacement& place) const override;
    void CarryRegion() override {}
};

}  // namespace kep
