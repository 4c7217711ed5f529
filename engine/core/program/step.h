// An item together with the handler that serves it.
#pragma once

#include <algorithm>
#include <optional>
#include <ranges>

#include "engine/core/handlers/feature.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

namespace kep {

struct Step {
    bool Is(StepCategory category) const { return handler.IsKind() == category; }
    /// Features, frames and measurements are modified one source at a time, each pointed to
    /// another step or, for a tool hit, measured again.
    bool IsModifiedBySource() const {
        return Is(StepCategory::Geometry) || Is(StepCategory::Frame) ||
               Is(StepCategory::Measurement);
    }

    CItem& item;
    CFeature& handler;
};

/// Nothing when the item is null or its kind has no handler.
inline std::optional<Step> StepOf(const CEngine& engine, CItem* item) {
    CFeature* handler = item ? engine.GetFeature(*item) : nullptr;
    return handler ? std::optional<Step>{{*item, *handler}} : std::nullopt;
}

inline std::optional<Step> StepAt(const CEngine& engine, int line) {
    return StepOf(engine, engine.GetItem(line));
}

/// The lines from `first` to the end of the program as it is now.
inline auto LinesFrom(const CEngine& engine, int first) {
    const int end = engine.GetTotal();
    return std::views::iota(std::clamp(first, 0, end), end);
}

}  // namespace kep
