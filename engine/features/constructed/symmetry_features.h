// The constructions that give a line from a line, and a point from a point.
#pragma once

#include "engine/features/constructed/construction_outline.h"

namespace kep {

/// The point midway between two points, or the bisector of two lines.
class CBisectConstructFeature : public CConstructBaseFeature {
public:
    explicit CBisectConstructFeature(CEngine& engine)
        : CConstructBaseFeature(engine, StepKind::Bisect) {}

private:
    PickTerms NextPick() const override;
    std::optional<KindBit> Decide(CItem&, const Operands& operands) const override {
        return LikeFirst(operands);
    }
    std::optional<Construction> Construct(CItem& item, const Operands& operands) const override;
    double Reach(const Operands& operands) const override;
};

/// The image of the first source in the second, which is a line.
class CMirrorConstructFeature : public CConstructBaseFeature {
public:
    explicit CMirrorConstructFeature(CEngine& engine)
        : CConstructBaseFeature(engine, StepKind::Mirror) {}

private:
    PickTerms NextPick() const override;
    std::optional<KindBit> Decide(CItem&, const Operands& operands) const override {
        return LikeFirst(operands);
    }
    std::optional<Construction> Construct(CItem& item, const Operands& operands) const override;
};

}  // namespace kep
