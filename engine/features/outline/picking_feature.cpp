/*
 * Turns the terms that a kind returns from `NextPick` into the state of the teach: the mask of
 * what may be picked, whether adding and finishing are enabled, and the prompt. The helpers build
 * the usual terms from the engine's list of picked names, which is read afresh at each call, so
 * nothing about the picks is kept here.
 */
#include "engine/features/outline/picking_feature.h"

#include <fmt/format.h>

#include <utility>

#include "engine/engine.h"

namespace kep {

TeachResult CPickingFeature::Teach(StepKind, int) {
    const PickTerms terms = NextPick();
    // Cleared first, or the kinds accepted for the previous pick would still be accepted.
    Engine().ClearMaskArray();
    for (const KindBit bit : terms.accepts)
        Engine().AddTeachMask(bit);
    Engine().EnableAddTeachItem(terms.canAdd);
    Engine().EnableFinishTeach(terms.canFinish);
    Prompt(terms);
    return TeachResult::Continuing;
}

void CPickingFeature::Prompt(const PickTerms& terms) const {
    ShowTeachPrompt(terms.hint, terms.count);
}

// With a count of 2, one pick allows only adding and two allow only finishing.
PickTerms CPickingFeature::Exactly(int count, std::vector<KindBit> accepts,
                                   std::string hint) const {
    return {.accepts = std::move(accepts),
            .hint = std::move(hint),
            .canAdd = PickCount() < count,
            .canFinish = PickCount() >= count};
}

// `canAdd` keeps its default of true, so there is no upper limit.
PickTerms CPickingFeature::AtLeastPoints(int count, std::vector<KindBit> accepts) const {
    const int counted = ChosenCount() == TeachCount::Points ? CountTeachPoints() : PickCount();
    return {.accepts = std::move(accepts),
            .hint = fmt::format(" (>= {}", count),
            .canFinish = counted >= count,
            .count = ChosenCount()};
}

int CPickingFeature::PickCount() const {
    return Engine().GetNameArraySize();
}

const CItem* CPickingFeature::Pick(int index) const {
    return index < PickCount() ? Engine().GetItem(Engine().GetNameString(index)) : nullptr;
}

bool CPickingFeature::PickHas(int index, KindBit bit) const {
    const CItem* pick = Pick(index);
    return pick && pick->Has(bit);
}

TeachCount CPickingFeature::ChosenCount() const {
    return Engine().GetTeachType() ? TeachCount::Points : TeachCount::Picks;
}

}  // namespace kep
