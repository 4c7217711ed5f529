#include "engine/output/link_facet.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/engine_text.h"
#include "engine/output/link_settings.h"
#include "engine/output/links/sheet_facet.h"
#include "platform/text/text.h"

namespace kep {

struct LinkFacet::State {
    bool waitingForData = false;
    std::array<CONV_STRUCT, kConversationCount> conversations;
    SheetSettings sheet;
    SheetPosition position;
    TCPIP_STRUCT network;
};

LinkFacet::LinkFacet() = default;

void LinkFacet::InitConversations() {
    const std::string hello = GetTextEntry(EngineText::Hello);
    m_state->conversations = {{
        {"Excel", "sheet1", "R1C1", "", hello},
        {"Excel", "sheet1", "A5", "A1", hello},
        {"Excel", "System", "Selection", "A1", hello},
        {"QC32", "RTInspect", "DataLink", "", ""},
        {"QUALSTAR", "Q-DATA", "QCOMM", "", "QDATA"},
        {"SPC", "demofile:genesis:001", "VarData(1,*,1)", "", "1.0"},
    }};
}

CONV_STRUCT& LinkFacet::GetDDEConv(Conversation conversation) {
    return m_state->conversations.at(static_cast<std::size_t>(conversation));
}

SheetSettings& LinkFacet::GetSheetSettings() {
    return m_state->sheet;
}

SheetPosition& LinkFacet::GetSheetPosition() {
    return m_state->position;
}

std::string LinkFacet::SetDDEColRow(int column, int row) {
    const SheetSettings& sheet = m_state->sheet;
    if (sheet.mode == SheetSettings::kOwnCellMode && sheet.append) {
        column += m_state->position.columnOffset;
        row += m_state->position.rowOffset;
    }
    if (GetDDEConv(Conversation::Sheet).cellStyle == CellStyle::RowColumn)
        return fmt::format("{}{}{}{}", Left(sheet.rowLetter, 1), row, Left(sheet.columnLetter, 1),
                           column);
    return LetterNumberName({column, row});
}

TCPIP_STRUCT& LinkFacet::TCPIPGetStruct() {
    return m_state->network;
}

void LinkFacet::StartComThread() {}

void LinkFacet::StopComThread() {}

void LinkFacet::TCPIPEnableWaitData(bool waiting) {
    m_state->waitingForData = waiting;
}

bool LinkFacet::TCPIPIfWaitData() const {
    return m_state->waitingForData;
}

}  // namespace kep
