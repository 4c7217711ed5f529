// How the engine's facets pass a call on to the active tool.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"

namespace kep {

/// Without an active tool nothing happens, and the result is its type's zero.
template <class Operation, class... Arguments>
auto OnActiveTool(const CEngine& engine, Operation operation, Arguments&&... arguments) {
    using Result = std::invoke_result_t<Operation, CImageToolFeature&, Arguments...>;
    CImageToolFeature* tool = engine.GetActiveTool();
    return tool ? std::invoke(operation, *tool, std::forward<Arguments>(arguments)...) : Result();
}

}  // namespace kep
