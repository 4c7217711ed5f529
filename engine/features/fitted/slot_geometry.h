// The four-sided outline of a slot, for the feature and for the measurement.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/features/fitted/slot_step.h"

namespace kep {

inline constexpr int kSlotSources = 4;

using SlotCorners = std::array<CDPoint, kSlotSources>;

/// As `SlotStep` describes them.
struct SlotSize {
    double width = 0;
    double height = 0;
    double direction = 0;
};

/// From the first four sources, in no particular order. Of four sides, the first is paired with
/// the one most nearly parallel to it; there are no corners unless the pairs cross.
std::optional<SlotCorners> FindSlotCorners(std::span<const CItem* const> sources, SlotSource from);
/// Clockwise from the upper left. None unless each quadrant about the centre holds a corner.
std::optional<SlotCorners> ByQuadrant(const SlotCorners& corners);
/// The corners must be ordered by quadrant.
SlotSize SizeOfSlot(const SlotCorners& corners, SlotSource from);

}  // namespace kep
