// A step kind that is taught by picking other items. The kind only says what may be picked next.
#pragma once

#include <string>
#include <vector>

#include "engine/core/handlers/feature.h"

namespace kep {

/// What the operator may do next, given the picks made so far.
struct PickTerms {
    std::vector<KindBit> accepts;  ///< A pick needs one of these.
    std::string hint;              ///< How many are wanted: " (>= 3". The prompt closes it.
    bool canAdd = true;
    bool canFinish = false;
    TeachCount count = TeachCount::Picks;  ///< What the prompt counts.
};

class CPickingFeature : public CFeature {
public:
    using CFeature::CFeature;

    TeachResult Teach(StepKind kind, int argument) override;

protected:
    /// Asked when teaching begins and whenever the picks change.
    virtual PickTerms NextPick() const = 0;
    virtual void Prompt(const PickTerms& terms) const;

    // The usual terms

    /// `count` picks, and no more.
    PickTerms Exactly(int count, std::vector<KindBit> accepts, std::string hint) const;
    /// `count` points or more. A pick is one point, unless the operator has edge points counted.
    PickTerms AtLeastPoints(int count, std::vector<KindBit> accepts) const;

    int PickCount() const;
    /// Null when there is no such pick, or its item is gone.
    const CItem* Pick(int index) const;
    bool PickHas(int index, KindBit bit) const;
    /// As the operator has chosen.
    TeachCount ChosenCount() const;
};

}  // namespace kep
