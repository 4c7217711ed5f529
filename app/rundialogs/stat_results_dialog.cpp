/*
 * Shows results and their statistics in tables, and prints, saves or sends them. RunStatResults
 * prepares the figures and opens the dialog, whose mode picks the tables and the text form. The
 * screen tables and the text output both take their figures from StatisticCell, whose column
 * numbers are therefore shared by SummaryCell and StatisticsText. The dialog keeps only indexes
 * into the engine's results, so these must not change while it is open.
 */
#include "app/rundialogs/stat_results_dialog.h"
#include "app/document/printed_lines.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/document/result_texts.h"
#include "app/ui/language/phrase.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/output/links/report_facet.h"
#include "engine/output/result_value_facet.h"
#include "engine/output/statistics/stat_collect.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kFirstNonMeasurementKind = 2000;
constexpr int kNumberWidth = 5;
constexpr int kColumnWidth = 10;

// A text as wide as its column or wider still gets a blank, so that no two run together.
std::string Padded(std::string text, int width) {
    // In a column of 10 a text of 12 becomes 13 wide and pushes the rest of its row 3 to the
    // right.
    if (Length(text) >= static_cast<std::size_t>(width))
        return text + ' ';
    append_space(text, width);
    return text;
}

}  // namespace

CStatResultsDlg::CStatResultsDlg(StatResultsMode mode, CEngine& engine)
    : FormDialog{Id::Result, DialogButtons::Close}, m_mode{mode}, m_engine{engine} {
    const bool report = mode == StatResultsMode::Report;
    const auto statistics = [this] { return m_engine.GetStatSize(); };
    if (report) {
        SetLayout(Column{
            Table(
                "Results", {"N", Id::NameColumn, TextId::Measure, Id::Actual},
                [this] { return static_cast<double>(m_listed.size()); },
                [this](int row, int column) { return ResultCell(row, column); })
                .Lines(10),
            Table("Statistics",
                  {"N", TextId::Measure, TextId::Average, TextId::Min, TextId::Max, TextId::Range,
                   TextId::Sigma},
                  statistics, [this](int row, int column) { return SummaryCell(row, column); })
                .Lines(6),
        });
    } else {
        SetLayout(Table("Statistics",
                        {"N", Id::NameColumn, TextId::Measure, TextId::Fail, TextId::Average,
                         TextId::Min, TextId::Max, TextId::Range, TextId::Sigma},
                        statistics,
                        [this](int row, int column) { return StatisticCell(row, column); })
                      .Lines(16));
    }
    AddButton(Button(TextId::Print, [this] { Print(); }));
    AddButton(Button(TextId::Save, [this] { Save(); }));
    AddButton(Button(TextId::Send, [this] {
                  Send();
              }).ShownIf([report] {
                    // The flag is captured by value, since the local is gone when the form asks
                    // for it.
                    return report;
                }).EnabledIf([this] { return m_engine.IfDDEConnected(Conversation::Sheet); }));
}

void CStatResultsDlg::OnInit() {
    m_listed.clear();
    for (int index = 0; index < m_engine.GetResultTotal(); ++index) {
        const CResult* result = m_engine.GetResult(index);
        // Kinds from 2000 up are left out of the table: 1999 is listed, 2000 is not. Missing
        // results are left out too, which lets ResultCell dereference without a test.
        if (result && static_cast<int>(result->m_wType) < kFirstNonMeasurementKind)
            m_listed.push_back(index);
    }
    if (m_mode == StatResultsMode::Report)
        return;
    std::string caption = GetTextEntry(EngineText::Statistics);
    // The number after the title is the count of the first list alone.
    if (const CStatList* first = m_engine.GetStatList(0))
        caption = fmt::format("{}: {}", caption, first->GetCount());
    SetTitle(caption);
}

std::string CStatResultsDlg::ResultCell(int row, int column) const {
    const int index = m_listed.at(row);
    const CResult& result = *m_engine.GetResult(index);
    switch (column) {
    // The number is the result's place among all results, not the table row: if only results 0 and
    // 2 are listed, the second row reads 3.
    case 0: return fmt::format("{}", index + 1);
    case 1: return result.m_strName;
    case 2: return result.m_strTitle;
    default: return ListedValueText(m_engine, result.m_wUnit, result.m_dActual);
    }
}

// Columns: number, name, measurement, failures, then the five figures.
std::string CStatResultsDlg::StatisticCell(int row, int column) const {
    const CStatResult* stat = m_engine.GetStat(row);
    // A missing statistic gives empty cells, so its row still appears.
    if (!stat)
        return {};
    const auto value = [&](double figure) { return ListedValueText(m_engine, stat->unit, figure); };
    switch (column) {
    case 0: return fmt::format("{}", row + 1);
    case 1: return stat->name;
    case 2: return stat->label;
    case 3: {
        // The failures come from the list with the same index as the statistic, so the two
        // sequences have to run in parallel.
        const CStatList* list = m_engine.GetStatList(row);
        return list ? fmt::format("{}", list->failCount) : std::string{};
    }
    case 4: return value(stat->mean);
    case 5: return value(stat->minimum);
    case 6: return value(stat->maximum);
    case 7: return value(stat->range);
    default: return value(stat->sigma);
    }
}

// The statistics table without its name and failure columns: number, measurement, five figures.
std::string CStatResultsDlg::SummaryCell(int row, int column) const {
    constexpr int kMeasurement = 2;
    constexpr int kFirstFigure = 4;
    switch (column) {
    case 0: return StatisticCell(row, 0);
    case 1: return StatisticCell(row, kMeasurement);
    // Skips the failure column: column 2 here is 4 there, the average, and column 6 is 8, sigma.
    default: return StatisticCell(row, kFirstFigure + column - 2);
    }
}

std::vector<std::string> CStatResultsDlg::StatisticsText(bool shortForm, StatText form) const {
    // The heading's cells and each statistic's, with the width that the file gives each column.
    std::vector<std::vector<std::string>> table(1);
    std::vector<std::size_t> widths;
    // Adds one column to the heading and to every row. The first call creates the rows and later
    // ones append to them, so the order of the calls is the order on the page. Row 0 of the table
    // is the heading, which puts statistic 0 in table[1].
    const auto column = [&](std::string heading, std::size_t width, auto cell) {
        table.front().push_back(std::move(heading));
        widths.push_back(width);
        for (int row = 0; row < m_engine.GetStatSize(); ++row) {
            if (table.size() <= static_cast<std::size_t>(row) + 1)
                table.emplace_back();
            table[row + 1].push_back(cell(row));
        }
    };
    const auto cellOf = [this](int statisticColumn) {
        return [this, statisticColumn](int row) { return StatisticCell(row, statisticColumn); };
    };
    column("N", kNumberWidth, cellOf(0));
    if (!shortForm)
        column(Tr(Id::NameColumn), kColumnWidth, cellOf(1));
    column(Tr(Id::Type), kColumnWidth, cellOf(2));
    // The figures start at column 4 of StatisticCell and run to 8, in the order of the titles
    // below; a change to either order has to be made in both.
    int figure = 4;
    for (const TextId title :
         {TextId::Average, TextId::Min, TextId::Max, TextId::Range, TextId::Sigma})
        column(Tr(title), kColumnWidth, cellOf(figure++));
    // On paper a column is as wide as its widest text and two blanks, so that every figure
    // stays under its heading whatever the length of the names, and a row keeps to one line.
    if (form == StatText::Paper) {
        // The fixed widths are cleared first, or the maximum would never fall below them. A widest
        // text of 7 then gives a column of 9, and as each width exceeds its texts by at least two,
        // Padded does not reach its branch for texts that are too wide.
        std::ranges::fill(widths, 0);
        for (const std::vector<std::string>& cells : table)
            for (std::size_t n = 0; n < cells.size(); ++n)
                widths[n] = std::max(widths[n], Length(cells[n]) + 2);
    }

    std::vector<std::string> lines;
    if (!shortForm)
        lines.push_back(get_date_time());
    lines.emplace_back();
    for (const std::vector<std::string>& cells : table) {
        std::string line;
        for (std::size_t n = 0; n < cells.size(); ++n)
            line += Padded(cells[n], static_cast<int>(widths[n]));
        lines.push_back(std::move(line));
        // The heading is recognised by its address, which works because the loop takes references.
        // It alone is followed by a blank line.
        if (&cells == &table.front())
            lines.emplace_back();
    }
    lines.emplace_back();
    return lines;
}

std::vector<std::string> CStatResultsDlg::Lines(StatText form) const {
    // Statistics mode gives the long form, with date and name column. The report puts the header
    // and the results first and adds the short form, without either.
    if (m_mode == StatResultsMode::Statistics)
        return StatisticsText(false, form);
    std::vector<std::string> lines;
    m_engine.GetHeader(FormatTarget::Print, lines);
    m_engine.GetResults(FormatTarget::File, lines);
    for (std::string& line : StatisticsText(true, form))
        lines.push_back(std::move(line));
    return lines;
}

void CStatResultsDlg::Print() {
    PrintOrComplain(m_engine, Lines(StatText::Paper));
}

void CStatResultsDlg::Save() {
    const bool report = m_mode == StatResultsMode::Report;
    const std::string extension = report ? "txt" : "sta";
    const auto chosen = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = fmt::format("*.{0}|*.{0}||", extension),
        .defaultExtension = extension,
        .folder = m_engine.GetResultFolder(),
        .name = "*." + extension,
    });
    // Nothing is written if no file was chosen. The lines are saved in append mode, so saving
    // twice to one file adds a second copy.
    if (chosen)
        m_engine.SaveList(*chosen, SaveMode::Append, Lines());
}

void CStatResultsDlg::Send() {
    m_engine.OutDDEHeader();
    // Goes through all the engine's results and not m_listed, so kinds that the table leaves out
    // are sent as well.
    for (int index = 0; index < m_engine.GetResultTotal(); ++index) {
        if (const CResult* result = m_engine.GetResult(index))
            m_engine.OutDDEStep(false, *result);
    }
}

void RunStatResults(CEngine& engine, StatResultsMode mode) {
    if (mode == StatResultsMode::Report) {
        // The report starts its statistics over, clearing before calculating so that earlier
        // figures are not mixed in. Statistics mode shows what has been collected so far. Either
        // way the figures have to be ready before the dialog opens, as it only reads them.
        engine.ClearStatList();
        engine.CalculateStat();
    }
    CStatResultsDlg dialog{mode, engine};
    dialog.DoModal();
}

}  // namespace kep
