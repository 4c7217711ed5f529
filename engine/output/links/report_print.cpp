// The printed reports: numbered lines of text on the default printer, as many pages as they need.
#include <fmt/printf.h>

#include <algorithm>
#include <functional>

#include "devbase/util/numeric.h"
#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/links/report_facet.h"
#include "engine/output/measurement_columns.h"
#include "engine/output/result_value_facet.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/printer.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using Lines = std::vector<std::string>;

/// Below the top of a page, in lines; from the left edge, in average character widths.
constexpr int kTopLines = 5;
constexpr int kLeftCharacters = 10;
/// Lines a page keeps free at its foot, in lines of the printer's own font.
constexpr int kFootLines = 10;
constexpr std::size_t kTeachColumn = 9;
constexpr std::string_view kEmptyLine = "     ";

bool IsAngle(const CResult& result) {
    return result.m_wUnit == ResultUnit::Angle;
}

/// A value of the teach block: rounded to the digits, or in degrees, minutes and seconds.
class TeachValues {
public:
    TeachValues(const CEngine& engine, const CResult& result)
        : m_digits{engine.GetResultDigit(result)},
          m_factor{engine.GetUnit(result)},
          m_inMinutes{IsAngle(result) &&
                      engine.GetControl().angleUnit == AngleUnit::DegreesMinutesSeconds} {}

    bool InMinutes() const { return m_inMinutes; }
    std::string Angle(double value) const { return CompactAngleText(m_factor * value); }
    double Rounded(double value) const { return round(m_factor * value, m_digits); }
    double Scaled(double value) const { return m_factor * value; }
    int Digits() const { return m_digits; }

private:
    int m_digits;
    double m_factor;
    bool m_inMinutes;
};

std::string Verdict(const CResult& result) {
    return GetTextEntry(result.Passed() ? EngineText::Pass : EngineText::Fail);
}

/// The titles of a teach block over their figures. A column is as wide as the wider of the two,
/// and at least nine characters; a figure that fills it gets a blank after it.
struct TeachTable {
    std::vector<std::string> titles;
    std::vector<std::string> figures;  ///< as formatted, the verdict last

    std::size_t Width(std::size_t column) const {
        if (column + 1 == figures.size())
            return std::max(Length(titles[column]), Length(figures[column]));
        return std::max({kTeachColumn, Length(titles[column]), Length(figures[column]) + 1});
    }

    /// The title line and the figure line, with `label` before the figures in a column of
    /// `labelWidth`. Where they are wider than `lineWidth` characters, the columns that do not fit
    /// go on in another pair of lines below, under the same label column.
    Lines Rows(std::string_view label, std::size_t labelWidth, std::size_t lineWidth) const {
        Lines rows;
        for (std::size_t column = 0; column < figures.size();) {
            std::string titleLine(labelWidth, ' ');
            std::string figureLine = PadRight(column == 0 ? label : "", labelWidth);
            std::size_t used = labelWidth;
            for (bool first = true; column < figures.size(); ++column, first = false) {
                const std::size_t width = Width(column);
                if (!first && used + width > lineWidth)
                    break;
                titleLine += PadRight(titles[column], width);
                figureLine += PadRight(figures[column], width);
                used += width;
            }
            rows.push_back(TrimRight(titleLine));
            rows.push_back(TrimRight(figureLine));
        }
        return rows;
    }
};

/// The block printed while teaching, for lines of `lineWidth` characters. The label column is as
/// wide as the longer of name and label, or, where the figures do not fit beside that, as wide as
/// the label: the name has a line of its own.
Lines TeachBlock(const CEngine& engine, const CResult& result, std::size_t lineWidth) {
    const TeachValues values{engine, result};
    Lines lines{"", get_date_time(), engine.GetControl().unitText, result.m_strName};
    const auto decimals = [&](double value) {
        return fmt::sprintf("%.*f", values.Digits(), value);
    };

    TeachTable table;
    switch (result.m_wType) {
    case ResultType::None:
        if (values.InMinutes()) {
            std::string angle = values.Angle(result.m_dActual);
            if (const std::size_t mark = angle.find('\''); mark != std::string::npos)
                angle.insert(mark + 1, " ");
            lines.push_back(angle);
        } else {
            lines.push_back(fmt::sprintf("%s = %12.*f", result.m_strTitle, values.Digits(),
                                         values.Rounded(result.m_dActual)));
        }
        break;
    case ResultType::PlusMinus: {
        using enum EngineText;
        for (const EngineText title :
             {Actual, Nominal, PlusTolerance, MinusTolerance, Deviation, Out, PassFail})
            table.titles.push_back(GetTextEntry(title));
        const auto column = [&](double shown, double angle) {
            table.figures.push_back(values.InMinutes() ? values.Angle(angle) : decimals(shown));
        };
        // The figures of the result files and the result list.
        const CResult judged = JudgedAsShown(engine, result);
        const double actual =
            SignRuleOf(result) == SignRule::Always ? result.m_dActual : std::abs(result.m_dActual);
        column(values.Rounded(actual), actual);
        column(values.Rounded(result.m_dNominal), result.m_dNominal);
        column(values.Scaled(result.m_dPlus), result.m_dPlus);
        column(values.Scaled(result.m_dMinus), result.m_dMinus);
        column(values.Rounded(judged.m_dDeviation), judged.m_dDeviation);
        column(values.Rounded(judged.m_dOutTol), judged.m_dOutTol);
        table.figures.push_back(Verdict(result));
        break;
    }
    case ResultType::Zone: {
        using enum EngineText;
        for (const EngineText title : {Actual, Nominal, Zone, PassFail})
            table.titles.push_back(GetTextEntry(title));
        for (const auto& [shown, angle] :
             {std::pair{values.Rounded(result.m_dActual), result.m_dActual},
              std::pair{values.Rounded(result.m_dNominal), result.m_dNominal},
              std::pair{values.Scaled(result.m_dPlus), result.m_dPlus}}) {
            table.figures.push_back(values.InMinutes()
                                        ? values.Angle(angle)
                                        : fmt::sprintf("%*.*f", static_cast<int>(kTeachColumn),
                                                       values.Digits(), shown));
        }
        table.figures.push_back(Verdict(result));
        break;
    }
    default: break;
    }
    if (!table.figures.empty()) {
        std::size_t figures = 0;
        for (std::size_t column = 0; column < table.figures.size(); ++column)
            figures += table.Width(column);
        const std::size_t labelWidth =
            std::max(Length(result.m_strName), Length(result.m_strTitle)) + 2;
        const std::size_t ownWidth = Length(result.m_strTitle) + 2;
        const Lines rows =
            table.Rows(result.m_strTitle, labelWidth + figures <= lineWidth ? labelWidth : ownWidth,
                       lineWidth);
        lines.insert(lines.end(), rows.begin(), rows.end());
    }
    lines.emplace_back();
    return lines;
}

/// The text in pieces that each fit in `room`, broken after a word where one ends in time. A
/// piece holds one character at least, however narrow the paper.
Lines FoldToWidth(const Canvas& canvas, std::string_view text, int room) {
    room = std::max(room, 0);
    Lines pieces;
    std::string rest{text};
    while (canvas.TextExtent(rest).width > room) {
        std::size_t fits = 1;
        for (std::size_t most = Length(rest) - 1; fits < most;) {
            const std::size_t middle = (fits + most + 1) / 2;
            if (canvas.TextExtent(Left(rest, middle)).width <= room)
                fits = middle;
            else
                most = middle - 1;
        }
        const std::string head = Left(rest, fits);
        const std::size_t blank = head.find_last_of(' ');
        const bool wordEnds = Mid(rest, fits, 1) == " " || blank == std::string::npos || blank == 0;
        const std::size_t cut = wordEnds ? fits : Length(std::string_view{head}.substr(0, blank));
        pieces.push_back(TrimRight(Left(rest, cut)));
        rest = TrimLeft(Mid(rest, cut));
    }
    if (!rest.empty() || pieces.empty())
        pieces.push_back(rest);
    return pieces;
}

/// A printer draws a tab as a character of its own, a box in most fonts. The lines are set in
/// columns of one width, where a tab goes on to the next stop, one every eight characters.
std::string WithTabsExpanded(std::string_view line) {
    constexpr std::size_t kTabStop = 8;
    std::string expanded;
    std::size_t column = 0;
    for (const char c : line) {
        if (c == '\t') {
            const std::size_t blanks = kTabStop - column % kTabStop;
            expanded.append(blanks, ' ');
            column += blanks;
            continue;
        }
        expanded += c;
        // A character is counted at its first byte.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++column;
    }
    return expanded;
}

/// The lines of a print, laid out for lines of the given number of characters, which the printer's
/// font decides.
using LaidOut = std::function<Lines(std::size_t lineWidth)>;

/// Whether the blanks before a line's text are printed. Padded into columns under titles, they
/// keep each title over its figure.
enum class Indent { Trimmed, Kept };

bool PrintOnPages(const std::string& documentName, const LaidOut& layOut, Indent indent) {
    const std::unique_ptr<PrintJob> job = StartPrintJob(documentName);
    if (!job)
        return false;
    Canvas canvas{*job};
    // The lines are padded with blanks into columns, which only a font of one width keeps.
    canvas.SetFont(Font{.family = "monospace"});
    const int deviceLineHeight = std::max(canvas.Metrics().height, 1);
    const int linesPerPage = job->GetSize().height / deviceLineHeight - kFootLines;

    const auto startPage = [&] {
        const bool started = job->StartPage();
        canvas.SetMapping(Mapping::Paper);
        return started;
    };
    bool printing = startPage();
    const FontMetrics font = canvas.Metrics();
    const int left = kLeftCharacters * font.averageWidth;
    // A line too wide for the paper goes on below its number, on as many lines as it takes.
    const int right = canvas.FromDevice({job->GetSize().width, 0}).x;
    const int numberWidth = canvas.TextExtent(fmt::sprintf("%3d  ", 1)).width;
    // Measured over many characters, as one is a few hundredths of an inch wide.
    constexpr int kMeasured = 100;
    const int measured = std::max(canvas.TextExtent(std::string(kMeasured, '0')).width, 1);
    const Lines lines = layOut(
        static_cast<std::size_t>(std::max(right - left - numberWidth, 0) * kMeasured / measured));
    int number = 0;
    int onPage = 0;
    for (std::size_t n = 0; n < lines.size() && printing; ++n) {
        const std::string trimmed =
            WithTabsExpanded(indent == Indent::Kept ? TrimRight(lines[n]) : Trim(lines[n]));
        const std::string numbered = trimmed.empty() ? "" : fmt::sprintf("%3d  ", ++number);
        const int indentWidth = canvas.TextExtent(numbered).width;
        const Lines pieces = trimmed.empty()
                                 ? Lines{std::string{kEmptyLine}}
                                 : FoldToWidth(canvas, trimmed, right - left - indentWidth);
        for (std::size_t piece = 0; piece < pieces.size() && printing; ++piece) {
            const int y = -(font.height * (onPage + kTopLines));
            if (piece == 0)
                canvas.Text({left, y}, numbered + pieces[piece]);
            else
                canvas.Text({left + indentWidth, y}, pieces[piece]);
            const bool more = piece + 1 < pieces.size() || n + 1 < lines.size();
            if (++onPage > linesPerPage && more) {
                printing = job->EndPage() && startPage();
                onPage = 0;
            }
        }
    }
    // A job that goes without being finished prints nothing.
    if (printing)
        job->EndPage() && job->Finish();
    return true;
}

}  // namespace

bool ReportFacet::PrintList(std::span<const std::string> lines) {
    if (lines.empty())
        return true;
    return PrintOnPages(
        Engine().GetFileName(),
        [&](std::size_t) {
            return Lines{lines.begin(), lines.end()};
        },
        Indent::Trimmed);
}

bool ReportFacet::OutPrintString(bool force, std::string_view text) {
    const CONTROL_STRUCT& control = Engine().GetControl();
    if (control.outputType == 0 && control.outputPrint == 0 && !force)
        return true;
    PrintList(std::array{std::string{text}});
    return true;
}

bool ReportFacet::OutPrintStep(const CResult& result) {
    PrintList(std::array{Engine().GetStep(FormatTarget::Print, result)});
    return true;
}

bool ReportFacet::OutFeaturePrintStep(const CResult& result) {
    PrintList(std::array{Engine().GetFeatureStep(FormatTarget::Print, result)});
    return true;
}

bool ReportFacet::OutPrintTeach(const CResult& result) {
    const CEngine& engine = Engine();
    PrintOnPages(
        engine.GetFileName(),
        [&](std::size_t lineWidth) { return TeachBlock(engine, result, lineWidth); }, Indent::Kept);
    return true;
}

bool ReportFacet::PrintResult(FormatTarget target) {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    CheckPrintMode();
    Lines lines;
    if (static_cast<int>(target) < static_cast<int>(CFormatArray::kMinimumCount)) {
        lines.emplace_back();
        engine.GetHeader(target, lines);
        lines.emplace_back();
    }
    // The results that the limit dropped are gone from the list: the page says so, rather than
    // passing for the whole list.
    if (const int dropped = engine.GetDroppedResultTotal(); dropped > 0) {
        lines.push_back(
            fmt::sprintf(GetTextEntry(EngineText::ResultsKeptByLimit), engine.GetResultTotal()));
        lines.push_back(fmt::sprintf(GetTextEntry(EngineText::ResultsDroppedByLimit), dropped));
        lines.emplace_back();
    }
    engine.GetResults(target, lines);
    if (TakesFeatures(control.resultScope) && !control.addFeatureResults)
        engine.GetFeatureResults(target, lines);
    PrintList(lines);
    return true;
}

bool ReportFacet::SaveResult(const std::filesystem::path& proposed) {
    CEngine& engine = Engine();
    const bool named = !proposed.empty();
    const std::optional<std::filesystem::path> chosen = Desktop::Current().ChooseFile(
        {.purpose = FileRequest::Purpose::Save,
         .filter = "Text Files (*.txt)|*.txt||",
         .defaultExtension = "txt",
         .folder = named ? proposed.parent_path() : engine.GetResultFolder(),
         .name = named ? proposed.filename().string() : "*.txt"});
    if (!chosen || !engine.SendResultFile(*chosen))
        return false;
    // The file holds what the list holds, so the results that the limit let go are not in it.
    if (engine.GetDroppedResultTotal() > 0)
        engine.ShowNotice(
            fmt::sprintf(GetTextEntry(EngineText::ResultsKeptByLimit), engine.GetResultTotal()));
    return true;
}

}  // namespace kep
