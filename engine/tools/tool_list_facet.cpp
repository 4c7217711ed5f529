/*
 * Gathers copies of the program's tools into one list per type, lets callers edit them in place,
 * and writes them back by tool number. Listing appends, so ClearListTools comes first when a fresh
 * list is wanted; otherwise a tool listed twice is also written twice, the later copy last. The
 * collected results are a separate store with its own clearing.
 */
#include "engine/tools/tool_list_facet.h"

#include <fmt/format.h>

#include <array>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "devbase/util/text_helpers.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool.h"

namespace kep {

struct ToolListFacet::State {
    std::vector<CTool>* ListOf(ToolType type) { return ElementAt(lists, static_cast<int>(type)); }

    // Adds nothing for a missing tool or for a type that has no list.
    void List(const CTool* stored, std::string name) {
        if (auto* list = stored ? ListOf(stored->m_wType) : nullptr)
            list->emplace_back(*stored).m_strName = std::move(name);
    }

    // Listing more can move the copies within a vector, so spans and pointers taken earlier must
    // be fetched again.
    std::array<std::vector<CTool>, kToolTypeCount> lists;
    // A deque, because appending to it leaves pointers to earlier results valid; a vector would
    // not.
    std::deque<CResult> points;
};

ToolListFacet::ToolListFacet() = default;

// A step that is itself a tool gives one copy; any other step gives one for each internal item
// among its sources.
void ToolListFacet::ListToolsOfLine(int line) {
    const CEngine& engine = Engine();
    const CItem* item = engine.GetItem(line);
    if (!item)
        return;
    if (item->m_wKind == StepKind::Tool || item->m_wKind == StepKind::RelativeTool) {
        m_state->List(engine.GetTool(item->m_dwTool), item->m_strName);
        return;
    }
    for (int index = 0; index < CountOf(item->m_arrName); ++index) {
        const std::string& name = item->m_arrName[index];
        // The number is the place among all sources, counting those passed over: if only the
        // second and third are internal, the names end in (2) and (3).
        if (const CItem* source = is_internal_item(name) ? engine.GetItem(name) : nullptr)
            m_state->List(engine.GetTool(source->m_dwTool),
                          fmt::format("{}({})", item->m_strName, index + 1));
    }
}

void ToolListFacet::ListAllTools() {
    for (int line = 0; line < Engine().GetTotal(); ++line)
        ListToolsOfLine(line);
}

void ToolListFacet::ListSelectedTools() {
    for (const int line : Engine().GetSelectedLines())
        ListToolsOfLine(line);
}

std::span<CTool> ToolListFacet::GetListTools(ToolType type) {
    std::vector<CTool>* list = m_state->ListOf(type);
    return list ? std::span{*list} : std::span<CTool>{};
}

int ToolListFacet::GetListToolCount(ToolType type) {
    return CountOf(GetListTools(type));
}

CTool* ToolListFacet::GetListTool(ToolType type, int index) {
    const std::span<CTool> list = GetListTools(type);
    return ElementAt(list, index);
}

void ToolListFacet::UpdateListTool() {
    for (const auto& list : m_state->lists) {
        // Edited or not, each copy is written, over any change made to the stored tool since
        // listing. Its number must therefore stay as listed.
        for (const CTool& copy : list)
            Engine().ReplaceTool(copy.m_dwNumber, copy);
    }
}

void ToolListFacet::ClearListTools() {
    m_state->lists = {};
}

int ToolListFacet::AddPointArray(CResult result) {
    m_state->points.push_back(std::move(result));
    // The first result gets index 0, and so does the first one after a clear.
    return GetPointArraySize() - 1;
}

int ToolListFacet::GetPointArraySize() const {
    return CountOf(m_state->points);
}

CResult* ToolListFacet::GetPointArray(int index) {
    return ElementAt(m_state->points, index);
}

void ToolListFacet::ClearPointArray() {
    m_state->points.clear();
}

}  // namespace kep
