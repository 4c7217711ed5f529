/*
 * Carries a step's results from the page to the printer and to the outputs, and translates between
 * a result's output flags and the page's check boxes. SetEngine and SetStep must come before Print
 * and Send, which return at once while either the engine or the item is null. Both start from the
 * results flagged as shown, though a series-1 printout is made from the whole item's set-up lines.
 * Send follows the page's m_outputs, not the flags stored in each result.
 */
#include "app/measpages/ke_property_page.h"
#include "app/document/printed_lines.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include <fmt/chrono.h>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

namespace kep {
namespace {

/// Of the header of an output format, as its page lists them.
const std::array<Phrase, 5>& HeaderItems() {
    // The order counts: FindHeaderItem returns the position here, from 0 for the file name to 4
    // for the index.
    static const std::array<Phrase, 5> items{Id::FileName, TextId::Date, TextId::Time, TextId::Unit,
                                             Id::Index};
    return items;
}

/// The columns of an output format.
const std::array<Phrase, 10>& OutputItems() {
    // FindOutputItem returns the position here, from 0 for the name column to 9 for pass/fail.
    static const std::array<Phrase, 10> items{
        Id::NameColumn,    TextId::Measure,    TextId::Unit,  Id::Actual,      Id::Nominal,
        Id::PlusTolerance, Id::MinusTolerance, Id::Deviation, EngineText::Out, Id::PassFail};
    return items;
}

template <std::size_t N>
int IndexOf(const std::array<Phrase, N>& names, const std::string& text) {
    // The comparison is with the text Tr gives at the time of the call, so a name matches in that
    // wording alone. The first match wins.
    const auto found = std::ranges::find_if(names, [&](const Phrase& p) { return Tr(p) == text; });
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// The pointers lead into item.m_arrResult and keep its order. They hold until that vector grows,
// shrinks or is replaced, so use them at once and don't store them.
std::vector<const CResult*> ShownResults(const CItem& item) {
    std::vector<const CResult*> shown;
    for (const CResult& result : item.m_arrResult) {
        if (result.GetOutput(OutputFlag::Shown))
            shown.push_back(&result);
    }
    return shown;
}

bool IsBasicMachine() {
    return !App().Settings().KeepsPrograms();
}

}  // namespace

OutputSwitches OutputSwitches::Of(const CResult& result) {
    return {.dataFile = result.GetOutput(OutputFlag::DataFile),
            .spc = result.GetOutput(OutputFlag::SpcFile),
            .dde = result.GetOutput(OutputFlag::Dde),
            .spare = result.GetOutput(OutputFlag::Spare),
            .clipboard = result.GetOutput(OutputFlag::Clipboard),
            .serialPort = result.GetOutput(OutputFlag::SerialPort)};
}

// The counterpart of Of: a switch added to the struct needs a line in both, or its tick is lost
// between loading and storing.
void OutputSwitches::StoreIn(CResult& result) const {
    result.SetOutput(OutputFlag::DataFile, dataFile);
    result.SetOutput(OutputFlag::SpcFile, spc);
    result.SetOutput(OutputFlag::Dde, dde);
    result.SetOutput(OutputFlag::Spare, spare);
    result.SetOutput(OutputFlag::Clipboard, clipboard);
    result.SetOutput(OutputFlag::SerialPort, serialPort);
}

void CKEPropertyPage::SetStep(CFeature& feature, CItem& item) {
    m_feature = &feature;
    m_item = &item;
}

int CKEPropertyPage::FindHeaderItem(const std::string& text) {
    return IndexOf(HeaderItems(), text);
}

int CKEPropertyPage::FindOutputItem(const std::string& text) {
    return IndexOf(OutputItems(), text);
}

void CKEPropertyPage::Print() {
    if (!m_item || !m_engine)
        return;
    if (!App().Settings().IsModelSeries1()) {
        for (const CResult* result : ShownResults(*m_item))
            m_engine->OutPrintTeach(*result);
        return;
    }
    // Cut to whole seconds, because fmt prints %S with a fraction when the clock's duration is
    // finer.
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::vector<std::string> lines{fmt::format("{:%m/%d/%Y}, {:%H:%M:%S}", now, now)};
    // The set-up lines pass through an array kept in the engine: it is emptied first so that lines
    // from an earlier use don't get into this printout, then filled by GetSetup and read back by
    // index.
    m_engine->ClearSetupArray();
    m_engine->GetSetup(*m_item);
    for (int i = 0; i < m_engine->GetSetupArraySize(); ++i)
        lines.push_back(m_engine->GetSetupString(i));
    lines.emplace_back();
    PrintOrComplain(*m_engine, lines);
}

void CKEPropertyPage::Send() {
    if (!m_item || !m_engine)
        return;
    const bool autoSpcBlock = App().Settings().result.autoSpcStartEnd;
    for (const CResult* result : ShownResults(*m_item)) {
        if (m_outputs.dataFile)
            m_engine->OutFileStep(true, *result);
        if (m_outputs.dde) {
            m_engine->FindDDESelect();
            m_engine->OutDDEStep(IsBasicMachine(), *result);
        }
        if (m_outputs.spc) {
            // With the setting on, each result gets a block of its own: two shown results give
            // start, step, end, start, step, end.
            if (autoSpcBlock)
                m_engine->OutStart(OutputChannel::Exchange, ExchangeFile::Common);
            m_engine->OutSPCStep(ExchangeFile::Common, *result);
            if (autoSpcBlock)
                m_engine->OutEnd(OutputChannel::Exchange, ExchangeFile::Common);
        }
        if (m_outputs.clipboard)
            m_engine->OutClipboardStep(*result);
        if (m_outputs.serialPort)
            m_engine->OutComportStep(*result);
    }
}

void CKEPropertyPage::Special() {
    if (!m_item || m_item->m_arrResult.empty())
        return;
    CInputDlg input{TextId::SpecialTitle};
    input.m_text = m_item->m_arrResult.front().m_strCell;
    // The cell is written into the borrowed item as soon as this small dialog is accepted;
    // cancelling leaves the old text.
    if (input.DoModal())
        m_item->m_arrResult.front().m_strCell = input.m_text;
}

}  // namespace kep
