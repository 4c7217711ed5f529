// The gauge steps, which set a given diameter between two XY lines and give the point where it
// sits.
#pragma once

#include "engine/features/outline/computed_feature.h"

namespace kep {

class CGageFeature : public CGeometryBaseFeature {
public:
    void Draw(CItem& item) override;

protected:
    CGageFeature(CEngine& engine, StepKind kind)
        : CGeometryBaseFeature(engine, kind, NameSlot::Point, {KindBit::Point}) {}

private:
    /// How far from the apex of a sector a gauge of that radius sits.
    virtual double Depth(double radius, double halfAngle) const = 0;

    PickTerms NextPick() const override { return Exactly(2, {KindBit::Line}, " (=2"); }
    bool Settle(CItem& item) override;
    bool Compute(CItem& item, bool showMessages) override;
    std::string Detail(const CItem& item) const override;
};

/// The centre of a ball that touches both lines.
class CGageBallFeature : public CGageFeature {
public:
    explicit CGageBallFeature(CEngine& engine) : CGageFeature(engine, StepKind::GageBall) {}

private:
    double Depth(double radius, double halfAngle) const override;
};

/// The point of the bisector at which the opening is as wide as the gauge.
class CGageDiameterFeature : public CGageFeature {
public:
    explicit CGageDiameterFeature(CEngine& engine) : CGageFeature(engine, StepKind::GageDiameter) {}

private:
    double Depth(double radius, double halfAngle) const override;
};

}  // namespace kep
