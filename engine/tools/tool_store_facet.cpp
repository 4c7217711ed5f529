#include "engine/tools/tool_store_facet.h"

#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_array.h"
#include "platform/drawing/rect.h"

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

bool ToolStoreFacet::TakeActiveTool(std::uint32_t number) {
    const CTool* active = Engine().GetTool();
    CTool* stored = GetTool(number);
    if (!active || !stored)
        return false;
    *stored = *active;
    stored->m_dwNumber = number;
    stored->UpdateOffsets(Engine().GetCameraImageSize());
    return true;
}

void ToolStoreFacet::DeleteTool(const CItem& item) {
    if (!item.Has(KindBit::ImageTool))
        return;
    m_state->tools.RemoveKey(item.m_dwTool);
    if (m_state->lastNumber > 0)
        --m_state->lastNumber;
}

void ToolStoreFacet::ClearToolArray() {
    m_state->tools.RemoveAll();
}

}  // namespace kep
