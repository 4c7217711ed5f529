// Whole lists of lines, and the whole result list, sent in one pass to a file, the clipboard, the
// serial port or the spreadsheet.
#include "engine/core/control.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/records/format.h"
#include "engine/core/records/line.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/output/links/report_facet.h"
#include "platform/files/files.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view kSheetDeviationTitle = "DEV";

std::string Joined(std::span<const std::string> lines, std::string_view end) {
    std::string text;
    for (const std::string& line : lines)
        (text += line) += end;
    return text;
}

bool IsFeature(const CResult& result) {
    return result.m_wType >= ResultType::FeaturePosition && result.m_wType < ResultType::Other;
}

/// The result lines of the file format, and the features' unless the results carry them.
Lines ResultLines(CEngine& engine, bool withMeasurements) {
    const CONTROL_STRUCT& control = engine.GetControl();
    Lines lines;
    if (withMeasurements)
        engine.GetResults(FormatTarget::File, lines);
    if (TakesFeatures(control.resultScope) && !control.addFeatureResults)
        engine.GetFeatureResults(FormatTarget::File, lines);
    return lines;
}

/// Whether the result at this position of the list and the program goes out: with a selection,
/// only those in it.
bool IsChosen(CEngine& engine, int position) {
    return engine.GetSelectionTotal1() == 0 || engine.IfSelected1(position);
}

}  // namespace

bool ReportFacet::SaveList(const std::filesystem::path& file, SaveMode mode,
                           std::span<const std::string> lines) {
    std::filesystem::path target = file;
    if (mode == SaveMode::AskAndAppend || mode == SaveMode::AskAndReplace) {
        const std::optional<std::filesystem::path> chosen =
            Desktop::Current().ChooseFile({.purpose = FileRequest::Purpose::Save,
                                           .filter = "Text Files (*.txt)|*.txt||",
                                           .defaultExtension = "txt",
                                           .folder = Engine().GetResultFolder(),
                                           .name = "*.txt"});
        if (!chosen)
            return false;
        target = *chosen;
    }
    const std::string text = Joined(lines, "\n");
    const bool appends = mode == SaveMode::Append || mode == SaveMode::AskAndAppend;
    return appends ? AppendText(target, text) : SaveText(target, text);
}

// With a header for every part, each repetition of the first result's name and label starts the
// results of another part, which get a header of their own with the next run number.
bool ReportFacet::SendResultFile(const std::filesystem::path& file) {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    const int total = engine.GetResultTotal();
    if (total == 0)
        return true;
    const CFormat& format = engine.GetFormat(FormatTarget::File);

    std::vector<int> repetitions;
    if (format.m_wFileProperties & CFormat::kSeparateResults) {
        const CResult& first = *engine.GetResult(0);
        for (int n = 1; n < total; ++n) {
            const CResult& result = *engine.GetResult(n);
            if (result.m_strName == first.m_strName && result.m_strTitle == first.m_strTitle)
                repetitions.push_back(n);
        }
    }

    Lines opening;
    const std::size_t program = format.m_strStartSection.find("Program");
    if (program != std::string::npos && program > 0) {
        for (int line = 0; line < engine.GetTotal(); ++line)
            opening.push_back(engine.GetItemString(line));
    }
    engine.GetHeader(FormatTarget::File, opening);

    Lines results;
    if (TakesMeasurements(control.resultScope) || control.addFeatureResults)
        engine.GetResults(FormatTarget::File, results);
    // Each part's header is dated by the run that took its results.
    std::vector<Lines> headers;
    for (const int repetition : repetitions) {
        engine.SetRunCounter(engine.GetRunCounter() + 1);
        engine.SetHeadedResult(repetition);
        engine.GetHeader(FormatTarget::File, headers.emplace_back());
    }
    engine.SetHeadedResult(kNoLine);
    // The lines stand for the results that the selection lets through, one each.
    for (std::size_t n = repetitions.size(); n-- > 0;) {
        int line = 0;
        for (int index = 0; index < repetitions[n]; ++index)
            line += IsChosen(engine, index);
        const auto at = results.begin() + std::min<std::ptrdiff_t>(line, CountOf(results));
        results.insert(at, headers[n].begin(), headers[n].end());
    }
    if (TakesFeatures(control.resultScope) && !control.addFeatureResults)
        engine.GetFeatureResults(FormatTarget::File, results);

    // One append, so that the file never holds a header without its results.
    opening.insert(opening.end(), results.begin(), results.end());
    return SaveList(file, SaveMode::Append, opening);
}

// Its lines end in a line feed and then a carriage return, as the readers of this block expect.
bool ReportFacet::SaveClipboard() {
    Lines header;
    Engine().GetHeader(FormatTarget::Print, header);
    return Desktop::Current().SetClipboardText(Joined(header, "\n\r"));
}

// A line longer than its share of the block gets a block of the size it needs.
bool ReportFacet::SaveClipboardArray() {
    CEngine& engine = Engine();
    const int count = engine.GetClipboardArraySize();
    if (count == 0)
        return true;
    std::string text;
    for (int n = 0; n < count; ++n)
        (text += engine.GetClipboardString(n)) += "\r\n";
    return Desktop::Current().SetClipboardText(text);
}

bool ReportFacet::SendResultClipboard() {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    Lines lines;
    engine.GetHeader(FormatTarget::File, lines);
    if (TakesMeasurements(control.resultScope))
        engine.GetResults(FormatTarget::File, lines);
    if (TakesFeatures(control.resultScope) && !control.addFeatureResults)
        engine.GetFeatureResults(FormatTarget::File, lines);
    engine.ClearClipboardArray();
    for (std::string& line : lines)
        engine.AddClipboardString(std::move(line));
    const bool sent = SaveClipboardArray();
    engine.ClearClipboardArray();
    return sent;
}

// Each line end goes out as a send of its own. A line that breaks ends the list there: the rest
// would reach the far end with a gap in it, and the caller is told that the list did not go.
bool ReportFacet::ComPortList(std::span<const std::string> lines) {
    CEngine& engine = Engine();
    if (!engine.IfComPortOpened())
        return false;
    for (const std::string& line : lines) {
        if (!engine.SendComString(line) || !engine.SendComString("\r\n"))
            return false;
    }
    return true;
}

bool ReportFacet::SendResultRS232() {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    return ComPortList(
        ResultLines(engine, TakesMeasurements(control.resultScope) || control.addFeatureResults));
}

bool ReportFacet::SendResultExcel() {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    const SheetSettings& sheet = engine.GetSheetSettings();
    SheetPosition& position = engine.GetSheetPosition();
    CFormat& format = engine.GetFormat(FormatTarget::Dde);

    engine.OutDDEHeader();
    position.blockCount = 0;
    const std::uint16_t itemTitle = format.m_wItemTitle;
    // The multiple-line layout has its titles in a block of their own.
    if (sheet.multipleLine) {
        format.m_wItemTitle = 0;
        if (itemTitle != 0) {
            const int columns = static_cast<int>(format.GetOutputCount());
            const int titled = columns > 0 ? sheet.multipleCount / columns : sheet.multipleCount;
            for (int n = 0; n < titled && n < engine.GetResultTotal(); ++n) {
                const CResult& result = *engine.GetResult(n);
                for (const OutputColumn column : format.m_arrOutput) {
                    std::string_view text;
                    if (column == OutputColumn::Actual)
                        text = result.m_strTitle;
                    else if (column == OutputColumn::Deviation)
                        text = kSheetDeviationTitle;
                    engine.DDEPokeCurCell(text, true);
                    ++position.blockCount;
                }
            }
        }
    }

    int chosen = 0;
    for (int n = 0; n < engine.GetResultTotal(); ++n, ++chosen) {
        const CResult& result = *engine.GetResult(n);
        if (!IsChosen(engine, chosen) || result.m_wType >= ResultType::Other)
            continue;
        if (IsFeature(result)) {
            engine.OutFeatureDDEStep(false, result);
            ++position.blockCount;
        } else {
            engine.OutDDEStep(false, result);
        }
    }
    format.m_wItemTitle = itemTitle;

    if (TakesFeatures(control.resultScope) && !control.addFeatureResults) {
        for (int line = 0; line < engine.GetTotal(); ++line, ++chosen) {
            CResult feature;
            if (IsChosen(engine, chosen) && engine.GetFeatureResult(line, feature))
                engine.OutFeatureDDEStep(false, feature);
        }
    }

    if (sheet.mode == SheetSettings::kOwnCellMode && sheet.append) {
        position.columnOffset += sheet.columnIncrement;
        position.rowOffset += sheet.rowIncrement;
    } else if (!sheet.multipleLine) {
        engine.NewDDESetPos();
    }
    return true;
}

}  // namespace kep
