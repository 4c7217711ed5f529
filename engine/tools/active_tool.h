// How the engine's facets pass a call on to the active tool.
#pragma once

#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool.h"

namespace kep {

/// Without an active tool nothing happens, and the result is its type's zero.
template <class Operation, class... Arguments>
auto OnActiveTool(const CEngine& engine, Operation operation, Arguments&&... arguments) {
    using Result = std::invoke_result_t<Operation, CImageToolFeature&, Arguments...>;
    CImageToolFeature* tool = engine.GetActiveTool();
    return tool ? std::invoke(operation, *tool, std::forward<Arguments>(arguments)...) : Result();
}

/// The same for a change of where the active tool lies, its size, turn, arc or search area. The
/// points that its last run found describe it as it lay then: changed, it has found none yet.
template <class Operation, class... Arguments>
auto ReshapeActiveTool(CEngine& engine, Operation operation, Arguments&&... arguments) {
    const auto shape = [&engine] {
        const CTool* tool = engine.GetTool();
        return tool
                   ? std::optional{std::tuple{
                         tool->m_wX, tool->m_wY, tool->m_wSizeX, tool->m_wSizeY, tool->m_dDirection,
                         tool->m_dStartAngle, tool->m_dEndAngle, tool->m_rcROI}}
                   : std::nullopt;
    };
    const auto before = shape();
    const auto forgetIfChanged = [&] {
        if (shape() != before)
            engine.GetControl().toolEdgeTotal = 0;
    };
    using Result = std::invoke_result_t<Operation, CImageToolFeature&, Arguments...>;
    if constexpr (std::is_void_v<Result>) {
        OnActiveTool(engine, operation, std::forward<Arguments>(arguments)...);
        forgetIfChanged();
    } else {
        Result result = OnActiveTool(engine, operation, std::forward<Arguments>(arguments)...);
        forgetIfChanged();
        return result;
    }
}

}  // namespace kep
