/*
 * Calculates and draws a slot from four corners or four sides. Classify stores which of the two
 * the sources are, and both Compute and Draw read this to find the corners again, ordered by
 * quadrant. The corners themselves are not kept in the item.
 */
#include "engine/features/fitted/slot_feature.h"

#include <optional>

#include "engine/core/handlers/setup_list.h"
#include "engine/features/fitted/slot_geometry.h"
#include "engine/features/outline/figures.h"

namespace kep {
namespace {

std::optional<SlotCorners> CornersOf(const SlotStep& slot, std::span<const CItem* const> sources) {
    const auto corners = FindSlotCorners(sources, slot.BuiltFrom());
    return corners ? ByQuadrant(*corners) : std::nullopt;
}

}  // namespace

PickTerms CSlotFeature::NextPick() const {
    PickTerms terms = Exactly(kSlotSources, {KindBit::Point, KindBit::Line}, " (= 4");
    if (PickCount() == 1)
        terms.accepts = {PickHas(0, KindBit::Line) ? KindBit::Line : KindBit::Point};
    return terms;
}

bool CSlotFeature::Classify(CItem& item) {
    const CItem* first = Source(item, 0);
    // The first source decides for all four. This must be set before the first calculation, which
    // reads it.
    SlotStep{item}.SetBuiltFrom(first && first->Has(KindBit::Line) ? SlotSource::Sides
                                                                   : SlotSource::Corners);
    return true;
}

bool CSlotFeature::Compute(CItem& item, bool) {
    SlotStep slot{item};
    const auto corners = CornersOf(slot, Sources(item));
    if (!corners)
        return false;

    // SizeOfSlot needs the corners in the order that CornersOf has given them.
    const SlotSize size = SizeOfSlot(*corners, slot.BuiltFrom());
    slot.SetPosition(Centroid(*corners));
    slot.SetWidth(size.width);
    slot.SetHeight(size.height);
    slot.SetDirection(size.direction);
    return true;
}

void CSlotFeature::Draw(CItem& item) {
    // If the sources no longer form a slot, nothing is drawn.
    if (const auto corners = CornersOf(SlotStep{item}, Sources(item)))
        DrawOutline(item, EntityType::Slot, *corners);
}

bool CSlotFeature::GetSetup(CItem& item, int) {
    return SetupList{Engine()}.GetSlotSetup(GetItemName(), item);
}

}  // namespace kep
