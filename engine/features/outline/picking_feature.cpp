#include "engine/features/outline/picking_feature.h"

#include <fmt/format.h>

#include <utility>

#include "engine/engine.h"

namespace kep {

TeachResult CPickingFeature::Teach(StepKind, int) {
    const PickRule rule = NextPick();
    Engine().ClearMaskArray();
    for (const KindBit bit : rule.accepts)
        Engine().AddTeachMask(bit);
    Engine().EnableAddTeachItem(rule.canAdd);
    Engine().EnableFinishTeach(rule.canFinish);
    Prompt(rule);
    return TeachResult::Continuing;
}

void CPickingFeature::Prompt(const PickRule& rule) const {
    ShowTeachPrompt(rule.hint, rule.count);
}

PickRule CPickingFeature::Exactly(int count, std::vector<KindBit> accepts, std::string hint) const {
    return {.accepts = std::move(accepts),
            .hint = std::move(hint),
            .canAdd = PickCount() < count,
            .canFinish = PickCount() >= count};
}

PickRule CPickingFeature::AtLeastPoints(int count, std::vector<KindBit> accepts) const {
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
