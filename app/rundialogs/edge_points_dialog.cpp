/*
 * Lists the features whose tools hold edge points and sends those points to a printer, a text file
 * or a spreadsheet over DDE. OnInit collects the feature names, and ToolOf leads from an index in
 * that list back to the tool. The three outputs take their features from Range, so the choice
 * between one feature and all acts on them alike. Printing and saving share the text of
 * PointLines, while OnSend formats single cells. Coordinates are multiplied by the control's unit
 * factor on the way out.
 */
#include "app/rundialogs/edge_points_dialog.h"
#include "app/document/printed_lines.h"

#include <algorithm>
#include <cerrno>

#include "app/ui/language/save_failure.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/tools/finders/tool.h"
#include "platform/files/files.h"
#include "platform/text/code_page.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {

CEdgePointsDlg::CEdgePointsDlg() : CStepDialog{TextId::EdgePoint} {
    const auto listed = [this] { return !m_features.empty(); };
    SetLayout(Row{
        Column{
            Label(TextId::Feature),
            List(TextId::Feature, m_feature, Entries{[this] { return m_features; }})
                .Lines(12)
                .Unlabelled()
                .EnabledIf(listed)
                .OnChange([this] { ShowPoints(); }),
        },
        Column{
            Label(Id::Points),
            List(Id::Points, m_point, Entries{[this] { return m_points; }})
                .Lines(12)
                .Unlabelled()
                .EnabledIf(listed),
            Readout("Count", [this] { return m_count; }).Unlabelled(),
        },
        Column{
            Check(Id::Overwrite, m_overwrite),
            Check(Id::OutputAll, m_outputAll),
            Button(TextId::Dde, [this] { OnSend(); }).EnabledIf([this, listed] {
                return listed() && m_engine && m_engine->IfDDEConnected(Conversation::Sheet);
            }),
            Button(TextId::Print, [this] { OnPrint(); }).EnabledIf(listed),
            Button(TextId::Save, [this] { OnSave(); }).EnabledIf(listed),
            Stretch{},
        },
    });
}

void CEdgePointsDlg::OnInit() {
    m_features.clear();
    if (!m_engine)
        return;
    for (int line = 0; line < m_engine->GetTotal(); ++line) {
        const CItem* item = m_engine->GetItem(line);
        const CTool* tool = item ? m_engine->GetTool(item->m_dwTool) : nullptr;
        // Tool number 0 is passed over even if the engine returns a tool for it; ToolOf applies
        // the same test, so both agree on which features have points.
        if (tool && item->m_dwTool != 0 && tool->GetEdgeTotal() > 0)
            m_features.push_back(item->m_strName);
    }
    m_feature = 0;
    ShowPoints();
}

// The list stores names and not pointers, so the item and its tool are looked up afresh at each
// call, and a feature that has lost its tool yields null.
const CTool* CEdgePointsDlg::ToolOf(int index) const {
    if (!m_engine || index < 0 || index >= static_cast<int>(m_features.size()))
        return nullptr;
    const CItem* item = m_engine->GetItem(m_features[index]);
    return item && item->m_dwTool != 0 ? m_engine->GetTool(item->m_dwTool) : nullptr;
}

// Uses m_engine unchecked: the callers hold a tool from ToolOf, which returns null without an
// engine. At a factor of 25.4, an x of 0.5 becomes 12.700000, padded on the left to 12 characters.
std::vector<std::string> CEdgePointsDlg::PointLines(const CTool& tool) const {
    const double factor = m_engine->GetControl().unitFactor;
    std::vector<std::string> lines;
    for (const EdgeStruct& point : tool.m_pEdge)
        lines.push_back(Printf("%12.6f   %12.6f", point.x * factor, point.y * factor));
    return lines;
}

void CEdgePointsDlg::ShowPoints() {
    m_points.clear();
    m_count.clear();
    if (const CTool* tool = ToolOf(m_feature)) {
        m_points = PointLines(*tool);
        m_count = std::to_string(m_points.size());
    }
}

std::vector<int> CEdgePointsDlg::Range() const {
    std::vector<int> range;
    if (m_outputAll) {
        for (int index = 0; index < static_cast<int>(m_features.size()); ++index)
            range.push_back(index);
    } else if (m_feature >= 0 && m_feature < static_cast<int>(m_features.size())) {
        range.push_back(m_feature);
    }
    return range;
}

// m_engine is not tested here because the button is enabled only while features are listed, and
// OnInit lists them only when there is an engine.
void CEdgePointsDlg::OnPrint() {
    std::vector<std::string> lines;
    for (const int index : Range()) {
        lines.push_back(m_features[index]);
        if (const CTool* tool = ToolOf(index)) {
            for (std::string& line : PointLines(*tool))
                lines.push_back(std::move(line));
        }
    }
    PrintOrComplain(*m_engine, lines);
}

void CEdgePointsDlg::OnSave() {
    const auto chosen = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = "Text Files (*.txt)|*.txt||",
        .defaultExtension = "txt",
    });
    if (!chosen)
        return;
    const std::string path = Trim(chosen->string());
    if (path.empty()) {
        ShowMessage(Tr(TextId::InvalidFileName));
        return;
    }
    std::string text;
    for (const int index : Range()) {
        text += m_features[index] + "\r\n\r\n";
        if (const CTool* tool = ToolOf(index)) {
            for (const std::string& line : PointLines(*tool))
                text += line + "\r\n";
        }
    }
    text += "\r\n";
    Bytes bytes;
    // Without overwriting, the old content is read first and the new bytes go behind it, since
    // SaveFile is given the whole content at once.
    if (!m_overwrite) {
        if (const auto old = ReadFile(path))
            bytes = *old;
    }
    const std::string encoded = Encode(text);
    bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    if (!SaveFile(path, bytes))
        TellSaveFailed(path, errno);
}

void CEdgePointsDlg::OnSend() {
    CONV_STRUCT& sheet = m_engine->GetDDEConv(Conversation::Sheet);
    sheet.item = UpperInCodePage(sheet.item);
    const SheetCell start = m_engine->GetDDEColRow(sheet.item).value_or(SheetCell{});
    if (!m_engine->IfDDEConnected(Conversation::Sheet))
        return;
    for (const int index : Range()) {
        const CTool* tool = ToolOf(index);
        if (!tool)
            continue;
        // The column follows from the place in the full feature list, not in Range, so a feature
        // lands in the same cells whether it is sent alone or with all the others. From start
        // column 1, index 2 takes columns 5 and 6, for x and y.
        const int column = start.column + 2 * index;
        m_engine->DDEPoke(Conversation::Sheet, m_engine->SetDDEColRow(column, start.row),
                          m_features[index]);
        // The name takes the start row, so the points begin one row below it.
        int row = start.row + 1;
        const double factor = m_engine->GetControl().unitFactor;
        for (const EdgeStruct& point : tool->m_pEdge) {
            m_engine->DDEPoke(Conversation::Sheet, m_engine->SetDDEColRow(column, row),
                              Printf("%12.6f", point.x * factor));
            m_engine->DDEPoke(Conversation::Sheet, m_engine->SetDDEColRow(column + 1, row),
                              Printf("%12.6f", point.y * factor));
            ++row;
        }
    }
}

}  // namespace kep
