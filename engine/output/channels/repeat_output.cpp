// The output at the end of each repeat of a run.
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <span>
#include <vector>

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/lists/indexing.h"
#include "engine/core/program/run_header.h"
#include "engine/core/records/format.h"
#include "engine/core/records/line.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/channels/data_files.h"
#include "engine/output/channels/output_state.h"
#include "engine/output/channels/worksheet.h"
#include "engine/output/link_settings.h"
#include "engine/tools/finders/tool_array.h"
#include "platform/files/files.h"
#include "platform/scope_exit.h"
#include "platform/text/text.h"

namespace kep {
namespace {

using Lines = std::vector<std::string>;

bool InScope(ResultScope scope, const CResult& result) {
    return IsFeatureResult(result.m_wType) ? TakesFeatures(scope) : TakesMeasurements(scope);
}

// Features are not printed here. A failed result prints under Always or Failed, a passed one under
// Always or Passed.
bool IsPrinted(const CONTROL_STRUCT& control, const CResult& result) {
    if (IsFeatureResult(result.m_wType))
        return false;
    const PrintCondition condition = ResultsChooseChannels(control)
                                         ? result.m_wPrint
                                         : static_cast<PrintCondition>(control.outputPrint);
    return condition == PrintCondition::Always ||
           condition == (result.Passed() ? PrintCondition::Passed : PrintCondition::Failed);
}

// The clipboard is missing here because CollectForClipboard puts its own header before the first
// line it collects.
void SendHeaders(CEngine& engine) {
    if (engine.GetControl().resultFormat == 0)
        engine.OutFileHeader();
    engine.OutSPCHeader();
    engine.OutComportHeader();
    engine.OutDDEHeader();
}

/// In the multiple-line layout they go with each result instead.
void PokeHeaderValues(CEngine& engine, DdeProperties when) {
    // RouteResults calls this before and after the results; the format's property matches at most
    // one of the two, so the values are not sent twice.
    if (engine.GetFormat(FormatTarget::Dde).GetDdeProperties() != when ||
        engine.GetSheetSettings().multipleLine)
        return;
    for (const std::string& value : engine.GetRunHeader().values)
        engine.DDEPokeCurCell(value, true);
}

/// Where one repeat measures several parts, the first characteristic coming round again marks the
/// next part.
bool OpensNextPart(const CEngine& engine, const CResult& result) {
    const CResult* first = engine.GetFirstOutputResult();
    return (engine.GetFormat(FormatTarget::File).m_wFileProperties & CFormat::kSeparateResults) &&
           first && result.m_strName == first->m_strName && result.m_strTitle == first->m_strTitle;
}

/// The results of a pass that go out, with their places in the list.
struct PassResults {
    // Entry n of both vectors belongs to the same result. The indexes are places in the engine's
    // whole list and skip the results that are out of scope.
    std::vector<CResult> results;
    std::vector<int> indexes;
};

PassResults TakePassResults(CEngine& engine) {
    std::vector<CResult> taken = engine.TakeResultsForOutput();
    // The taken results are the tail of the list: with 10 in it and 4 taken, the first has index
    // 6.
    const int first = engine.GetResultTotal() - CountOf(taken);
    const ResultScope scope = engine.GetControl().resultScope;
    // Kept in place, for a pass may hold thousands of results and a second list would be as big.
    PassResults pass;
    pass.indexes.reserve(taken.size());
    auto kept = taken.begin();
    for (int index = first; CResult & result : taken) {
        if (InScope(scope, result)) {
            // Until a result is left out, `kept` points at the result itself, and moving an object
            // onto itself could lose its contents.
            if (&*kept != &result)
                *kept = std::move(result);
            ++kept;
            pass.indexes.push_back(index);
        }
        // Results out of scope are counted too. If the second of four starting at 6 is left out,
        // the indexes are 6, 8 and 9.
        ++index;
    }
    // The tail holds left-out or moved-from results and has to go before the vector is handed
    // over.
    taken.erase(kept, taken.end());
    pass.results = std::move(taken);
    return pass;
}

/// A part's header is dated by the part's own results.
void RouteResults(CEngine& engine, const PassResults& pass, Lines& printed) {
    const CONTROL_STRUCT& control = engine.GetControl();
    PokeHeaderValues(engine, DdeProperties::BeforeResults);
    engine.GetSheetPosition().blockCount = 0;

    for (std::size_t n = 0; n < pass.results.size(); ++n) {
        const CResult& result = pass.results[n];
        // The lines are only gathered; ProcessTurboResults decides whether they are printed.
        if (IsPrinted(control, result))
            printed.push_back(engine.GetStep(FormatTarget::Print, result));
        // The first result is passed over because ProcessTurboResults has already seen to its
        // header. With names A, B, A, B and equal titles, the third result opens the second part.
        if (n > 0 && OpensNextPart(engine, result)) {
            // The counter and the headed result must be set before the header is made, and the
            // header must go out before the result it stands over.
            engine.SetRunCounter(engine.GetRunCounter() + 1);
            engine.SetHeadedResult(pass.indexes[n]);
            engine.OutFileHeader();
        }
        engine.OutputResult(result);
    }
    // The program's features follow all the results, and are left out when addFeatureResults is
    // on.
    if (TakesFeatures(control.resultScope) && !control.addFeatureResults) {
        for (const CResult& feature : engine.GetProgramFeatures())
            engine.OutputResult(feature);
    }
    PokeHeaderValues(engine, DdeProperties::AfterResults);
}

/// Empty when the case is in; otherwise why it is not.
std::string AddCase(const CEngine& engine, const std::filesystem::path& file,
                    std::span<const CResult> results) {
    auto sheet = Worksheet::Open(file);
    if (!sheet)
        return std::string{kForeignWorksheet};
    sheet->AddCase();
    // Columns go by position, not by name, so two characteristics with the same name keep a column
    // each.
    for (std::size_t variable = 0; const CResult& result : results)
        sheet->SetValue(variable++, result.m_strName, TableValue(engine, result));
    return sheet->Save(file) ? std::string{} : FileErrorText(errno);
}

void SendExportedEdgePoints(CEngine& engine) {
    if (!engine.IfDDEConnected(Conversation::RunEvents))
        return;
    // The points are copied before the first poke, so sending does not depend on the tool list.
    // The map also puts the tools in ascending order of number.
    std::map<std::uint32_t, std::vector<EdgeStruct>> pointsByTool;
    for (const auto& [number, tool] : engine.GetProgramTools()) {
        if (tool.GetFlag(ToolFlag::Export))
            pointsByTool[number] = tool.m_pEdge;
    }

    const std::string item = engine.GetDDEConv(Conversation::RunEvents).data;
    const double factor = engine.GetControl().unitFactor;
    for (const auto& [number, points] : pointsByTool) {
        // With a factor of 25.4, the point (1.5, 2) is sent as "38.100000 50.800000".
        for (const EdgeStruct point : points)
            engine.DDEPoke(Conversation::RunEvents, item,
                           fmt::format("{:.6f} {:.6f}", point.x * factor, point.y * factor));
    }
}

/// One row of the whole list. The first part's row comes under the time and the names.
Lines PlainTableRows(CEngine& engine) {
    constexpr std::size_t kWidth = 10;
    // fmt throws on a negative precision, so the digits are held at 0 or more.
    const int digits = std::max(engine.GetControl().displayDigits, 0);
    std::string names;
    std::string values;
    // This walks the engine's whole list, including results outside the scope and those of earlier
    // passes.
    for (int index = 0; index < engine.GetResultTotal(); ++index) {
        const CResult& result = *engine.GetResult(index);
        names += PadRight(result.m_strName, kWidth);
        values += PadRight(fmt::format("{:.{}f}", TableValue(engine, result), digits), kWidth);
    }
    return engine.GetRunCounter() == 1 ? Lines{get_date_time(), names, values} : Lines{values};
}

}  // namespace

void OutputFacet::ProcessTurboResults() {
    CEngine& engine = Engine();
    const CONTROL_STRUCT& control = engine.GetControl();
    if (engine.GetResultTotal() == 0)
        return;

    // This has to be asked before the results are taken and routed, since afterwards those of this
    // pass may count as output themselves.
    const bool headersDue = engine.GetFirstOutputResult() == nullptr;
    const PassResults pass = TakePassResults(engine);
    const std::vector<CResult>& results = pass.results;
    // The headers of the pass head its results, not those of earlier runs still in the list.
    if (!pass.indexes.empty())
        engine.SetHeadedResult(pass.indexes.front());
    // The reset also happens when an exception leaves the function.
    const ScopeExit wholeList{[&] { engine.SetHeadedResult(kNoLine); }};

    CloseExchangeBlock();
    // From here until WritePass, the data-file lines are held in memory, headers included.
    m_state->passLines.emplace();
    Lines printed;
    if (headersDue) {
        engine.GetHeader(FormatTarget::Print, printed);
        SendHeaders(engine);
    }

    // A pass with nothing in scope adds no empty row to the worksheet.
    const bool toWorksheet = KindOfDataFile(control) == DataFileKind::Worksheet && !results.empty();
    if (toWorksheet && MakeResultFolder()) {
        const std::filesystem::path sheet = m_state->files.Worksheet(engine);
        if (const std::string cause = AddCase(engine, sheet, results); !cause.empty())
            ReportUnwritable(sheet, cause);
    }
    // The flag is set even when the row could not be written, so the single steps do not then add
    // it piecemeal or report the file again.
    const ScopedValue wholeCase{m_state->writingWholeCase, toWorksheet};
    RouteResults(engine, pass, printed);

    if ((control.outputType > 0 || control.outputPrint > 0) && !m_state->outputAsMeasured)
        engine.PrintList(printed);
    // Routing may have opened a block for the results of this pass.
    CloseExchangeBlock();
    SendExportedEdgePoints(engine);
    // The row is added after the routed lines but before WritePass, so it joins the same append.
    if (control.resultFormat == kPlainTableFormat)
        AppendDataLines(m_state->files.TextData(engine), PlainTableRows(engine));
    WritePass();
}

void OutputFacet::OutputMeasuredResults() {
    // The flag falls back when this returns, so a later run's end prints as usual.
    const ScopedValue asMeasured{m_state->outputAsMeasured, true};
    ProcessTurboResults();
}

}  // namespace kep
