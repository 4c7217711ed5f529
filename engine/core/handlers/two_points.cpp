// The two ends of a line or a distance that is defined by two items.
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/source_pair_step.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"

#include <utility>

namespace kep {
namespace {

SourcePair PairOf(const CItem& item) {
    return SourcePairStep{item}.Pair();
}

Contact ContactOf(const CItem& item) {
    return SourcePairStep{item}.CircleContact();
}

using Ends = std::pair<const CItem*, const CItem*>;

/// The first two sources that give a position. With a probe, the operator also picks the stage
/// moves between touches; they are passed over, and the last source stands in for a missing second.
Ends EndSources(const CFeature& handler, const CItem& item) {
    if (!handler.Engine().GetControl().probeRack)
        return {handler.Source(item, 0), handler.Source(item, 1)};

    const CItem* first = nullptr;
    const CItem* last = nullptr;
    for (std::size_t i = 0; i < item.m_arrName.size(); ++i) {
        last = handler.Source(item, i);
        if (!last || last->Has(KindBit::MoveTo))
            continue;
        if (first)
            break;
        first = last;
    }
    return {first, last};
}

/// The source that has `bit`, then the other. Only the first is asked.
Ends WithFirst(KindBit bit, Ends ends) {
    return ends.first->Has(bit) ? ends : Ends{ends.second, ends.first};
}

bool TwoPointsOf(const CItem& item, Ends ends, CDPoint& first, CDPoint& second) {
    if (item.m_arrName.size() < 2 || !ends.first || !ends.second)
        return false;

    switch (PairOf(item)) {
    case SourcePair::PointCircle: {
        const auto [circle, point] = WithFirst(KindBit::Circle, ends);
        first = PointOf(*point);
        return second.Connect(ContactOf(item), first, CircleOf(*circle));
    }
    case SourcePair::TwoCircles:
        return first.Connect(ContactOf(item), CircleOf(*ends.first), CircleOf(*ends.second),
                             second);
    case SourcePair::LinePoint:
    case SourcePair::LineCircle: {
        const auto [line, other] = WithFirst(KindBit::Line, ends);
        const CDCircle circle = PairOf(item) == SourcePair::LineCircle
                                    ? CircleOf(*other)
                                    : CDCircle{PointOf(*other), 0};
        return first.Connect(ContactOf(item), LineOf(*line), circle, second);
    }
    default:
        first = PointOf(*ends.first);
        second = PointOf(*ends.second);
        return true;
    }
}

}  // namespace

bool TwoEndsOf(const CItem& item, const CItem* first, const CItem* second, CDPoint& from,
               CDPoint& to) {
    return TwoPointsOf(item, {first, second}, from, to);
}

bool CFeature::GetTwoPoints(const CItem& item, CDPoint& first, CDPoint& second) const {
    return TwoPointsOf(item, EndSources(*this, item), first, second);
}

bool CFeature::GetTwoDistPoints(const CItem& item, CDPoint& first, CDPoint& second) const {
    const Ends ends = EndSources(*this, item);
    if (item.m_arrName.size() > 1 && ends.first)
        return TwoPointsOf(item, ends, first, second);

    const CItem* reference = m_engine.GetItem(item.m_strRefName);
    first = reference ? PointOf(*reference) : CDPoint{};
    // With a probe and nothing but stage moves, the last of them is measured to.
    const CItem* other = ends.first || !m_engine.GetControl().probeRack ? ends.first : ends.second;
    if (!other)
        return false;

    switch (PairOf(item)) {
    case SourcePair::TwoPoints: second = PointOf(*other); return true;
    case SourcePair::PointCircle: return second.Connect(ContactOf(item), first, CircleOf(*other));
    case SourcePair::LinePoint:
        return first.Connect(ContactOf(item), LineOf(*other), CDCircle{first, 0}, second);
    default: return false;
    }
}

}  // namespace kep
