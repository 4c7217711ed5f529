/*
 * Stores tool records by number and copies settings and results into them from the engine's active
 * tool. AddTool prepares a copy, makes an empty record under a new number and fills it through
 * ReplaceTool, which the other overwriting calls share, except UpdateToolEdge. Handing out,
 * setting and deleting numbers all work on one counter, the number given last.
 */
#include "engine/tools/tool_store_facet.h"

#include "devbase/vision/vision.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool_array.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {
namespace {

/// Beyond this many records the search for a free number starts at their count.
constexpr int kManyTools = 1000;

}  // namespace

struct ToolStoreFacet::State {
    mutable CToolArray tools;  // As with the steps, a look-up gives a record that may be changed.
    std::uint32_t lastNumber = 0;
};

ToolStoreFacet::ToolStoreFacet() = default;

CToolArray& ToolStoreFacet::GetProgramTools() {
    return m_state->tools;
}

const CToolArray& ToolStoreFacet::GetProgramTools() const {
    return m_state->tools;
}

CTool* ToolStoreFacet::GetTool(std::uint32_t number) const {
    return m_state->tools.Lookup(number);
}

int ToolStoreFacet::GetToolTotal() const {
    return static_cast<int>(m_state->tools.size());
}

// With 4 given last and records 5 and 6 present, the result is 7. With 1200 records the search
// starts at 1201, whatever was given last. No record is made here.
std::uint32_t ToolStoreFacet::GetToolNumber() {
    std::uint32_t& number = m_state->lastNumber;
    if (GetToolTotal() > kManyTools)
        number = GetToolTotal();
    do {
        ++number;
    } while (GetTool(number));
    return number;
}

void ToolStoreFacet::SetToolCount(std::uint32_t number) {
    m_state->lastNumber = number;
}

std::uint32_t ToolStoreFacet::AddTool() {
    const CTool* active = Engine().GetTool();
    if (!active)
        return 0;
    CTool record = *active;
    // Only the copy loses its points; the active tool keeps its own.
    if (!record.GetFlag(ToolFlag::Export)) {
        record.m_pEdge.clear();
        record.m_corners.clear();
    }
    Engine().TransformTool({}, record, ToolTransform::ToPart);

    const std::uint32_t number = GetToolNumber();
    // ReplaceTool refuses a number without a record, so an empty one must exist first.
    m_state->tools.SetAt(number, {});
    ReplaceTool(number, record);
    return number;
}

bool ToolStoreFacet::ReplaceTool(std::uint32_t number, const CTool& setting) {
    CTool* stored = GetTool(number);
    if (!stored)
        return false;
    *stored = setting;
    // The assignment also copied the number held in the setting, so the record's own is put back.
    stored->m_dwNumber = number;
    stored->UpdateOffsets(Engine().ToolCamera().GetImageSize());
    return true;
}

bool ToolStoreFacet::TakeActiveTool(std::uint32_t number) {
    const CTool* active = Engine().GetTool();
    return active && ReplaceTool(number, *active);
}

bool ToolStoreFacet::UpdateTool(std::uint32_t number) {
    const CTool* stored = GetTool(number);
    return stored && stored->m_wType == Engine().GetToolID() && TakeActiveTool(number);
}

bool ToolStoreFacet::UpdateToolEdge(std::uint32_t number) {
    const CTool* active = Engine().GetTool();
    CTool* stored = GetTool(number);
    if (!active || !stored)
        return false;

    // Clearing must come first, or it would act on the results just taken.
    stored->Clear();
    ToolResultView{*stored}.TakeResults(*active);
    // The tool type decides here, while AddTool goes by the record's own Export flag. A type
    // without a feature exports nothing.
    if (const auto* tool = Engine().GetToolFeature(stored->m_wType); tool && tool->IfExported()) {
        stored->m_pEdge = active->m_pEdge;
        stored->m_pPoint = active->m_pPoint;
        stored->m_corners = active->m_corners;
    }
    return true;
}

void ToolStoreFacet::DeleteTool(const CItem& item) {
    if (!item.Has(KindBit::ImageTool))
        return;
    m_state->tools.RemoveKey(item.m_dwTool);
    // After deleting 3 of 1 to 3, the next number is 3 again; after deleting 1 it is 4, as the
    // search skips 3. The test above keeps the unsigned counter from wrapping below zero.
    if (m_state->lastNumber > 0)
        --m_state->lastNumber;
}

void ToolStoreFacet::ClearToolArray() {
    m_state->tools.RemoveAll();
}

}  // namespace kep
