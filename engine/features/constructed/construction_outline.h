// The outline of the steps that construct a point or a line from one or two others. A kind says
// what may be picked, which of the two it gives, and how.
#pragma once

#include <optional>
#include <utility>

#include "engine/features/constructed/construction_steps.h"
#include "engine/features/outline/computed_feature.h"

namespace kep {

/// The sources in the order of their picking. A single source is both.
struct Operands {
    const CItem& first;
    const CItem& second;

    /// The same two, led by the first if it has one of the bits and by the second if not.
    Operands LedBy(KindMask bits) const {
        return first.m_dwKind.HasAny(bits) ? *this : Operands{second, first};
    }
};

/// In machine coordinates.
struct Construction {
    /// For a line, the point about which it is drawn.
    CDPoint point;
    std::optional<CDLine> line = {};
};

/// None unless the step gives a line, and that line has a direction.
std::optional<CDLine> LineGivenBy(const CItem& source);
/// The parallel to one operand through the other, whichever was picked first.
std::optional<Construction> ParallelOf(const Operands& operands);

class CConstructBaseFeature : public CGeometryBaseFeature {
public:
    CConstructBaseFeature(CEngine& engine, StepKind kind, std::size_t fewestSources = 2)
        : CGeometryBaseFeature(engine, kind, NameSlot::Point, {}), m_fewestSources(fewestSources) {}

    bool CanSetup(const CItem&) const override { return false; }
    bool Setup(CItem&) override { return true; }
    void Draw(CItem& item) override;

protected:
    /// Decides what a new step gives: `Point`, `Line` or `Line3D`. None refuses these sources.
    virtual std::optional<KindBit> Decide(CItem& item, const Operands& operands) const = 0;
    /// None when the sources have no such point or line.
    virtual std::optional<Construction> Construct(CItem& item, const Operands& operands) const = 0;
    /// How far a line is drawn either way. By default, as far as the line it was made from.
    virtual double Reach(const Operands& operands) const;

    /// Two picks, where what is accepted second depends on the first.
    PickTerms TwoPicks(std::vector<KindBit> first, std::vector<KindBit> second) const;
    /// For `Decide`: a line from a line, and a point from anything else.
    static KindBit LikeFirst(const Operands& operands);

private:
    bool Classify(CItem& item) final;
    bool Compute(CItem& item, bool showMessages) final;

    std::optional<Operands> OperandsOf(const CItem& item) const;

    std::size_t m_fewestSources;
};

}  // namespace kep
