// What becomes of the measured results: printed, saved, cleared, sent on, and recorded for the
// statistics program.
#include <fmt/printf.h>

#include <filesystem>
#include <string>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/rundialogs/defects_dialog.h"
#include "app/rundialogs/link_pages.h"
#include "app/rundialogs/send_results_dialog.h"
#include "app/rundialogs/stat_results_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/language/phrase.h"
#include "engine/core/modes.h"
#include "engine/core/records/format.h"
#include "engine/engine.h"
#include "engine/output/channels/output_facet.h"
#include "engine/output/link_settings.h"

namespace kep {
namespace {

/// On a type-1 system the results file is named after the program, with an R before the first
/// point: AB.CD gives ABR.CD. A name without a point, or one that starts with it, stays as it is.
std::filesystem::path ResultFileName(const CKEDoc& doc) {
    if (!doc.Settings().IsEditionCode1())
        return {};
    const std::filesystem::path& program = doc.GetPathName();
    std::string name = program.filename().string();
    const std::size_t point = name.find('.');
    if (point != std::string::npos && point > 0)
        name.insert(point, "R");
    return program.parent_path() / name;
}

int ResultTotal(const CKEDoc& doc) {
    return doc.Engine().GetResultTotal();
}

int StepTotal(const CKEDoc& doc) {
    return doc.Engine().GetTotal();
}

/// With the feature results listed, a program with steps has something to print.
bool HasResultsToPrint(const CKEDoc& doc) {
    if (!IsEngineIdle())
        return false;
    return doc.Settings().result.resultFeatures ? StepTotal(doc) > 0 : ResultTotal(doc) > 0;
}

bool HasResults(const CKEDoc& doc) {
    return IsEngineIdle() && ResultTotal(doc) > 0;
}

bool HasAnythingToSend(const CKEDoc& doc) {
    return IsEngineIdle() && ResultTotal(doc) + StepTotal(doc) > 0;
}

/// With the feature results listed, the steps count as results too, and alone when the
/// measurements are left out.
bool HasResultsToSend(const CKEDoc& doc) {
    if (!IsEngineIdle())
        return false;
    const ResultListSettings& result = doc.Settings().result;
    if (!result.resultFeatures)
        return ResultTotal(doc) > 0;
    return result.resultMeasures ? ResultTotal(doc) + StepTotal(doc) > 0 : StepTotal(doc) > 0;
}

bool SheetConnected(const CKEDoc& doc) {
    return doc.Engine().IfDDEConnected(Conversation::Sheet);
}

bool CanSendToSheet(const CKEDoc& doc) {
    if (doc.Settings().Machine().SendsOnlyToSpreadsheet())
        return HasAnythingToSend(doc) && SheetConnected(doc);
    return IsEngineIdle();
}

/// A spreadsheet that is not connected yet is first set up.
void SendResultsToSheet(CKEDoc& doc) {
    if (!doc.Settings().Machine().SendsOnlyToSpreadsheet() && !SheetConnected(doc))
        RunLinkSheet(doc);
    if (SheetConnected(doc))
        doc.Engine().SendResultExcel();
}

void ClearResults(CKEDoc& doc) {
    doc.Engine().ClearResults();
    doc.UpdateAllViews(Hint::Display);
}

/// The statistics program takes the record once it is ended; until then every run adds to it.
/// The record is headed by the program open now, which the engine otherwise learns at a run.
void RecordSpc(CKEDoc& doc, bool start) {
    if (start) {
        doc.Engine().SetFileName(doc.GetPathName().string());
        doc.Engine().StartSpcRecord();
    } else {
        doc.Engine().EndSpcRecord();
    }
}

/// The operator's own print, which may ask before it replaces a file printed earlier. It goes
/// to the printer last chosen without a dialog, so the status line says where it went.
void PrintAsked(CKEDoc& doc, FormatTarget target) {
    QtPrinter& printer = Application::Instance().GetPrinter();
    const int before = printer.PrintedJobs().jobs;
    {
        const QtPrinter::AskingBeforeReplacing asking{printer};
        doc.Engine().PrintResult(target);
    }
    const QtPrinter::Printed& printed = printer.PrintedJobs();
    const std::string notice =
        printed.jobs != before
            ? fmt::sprintf(Tr(TextId::ResultsPrintedTo), printed.lastDestination.toStdString())
        : printer.HasDestination() ? Tr(TextId::ResultsNotPrinted)
                                   : Tr(TextId::NoPrinterForResults);
    doc.SendViewMessage(&ControlStripRole::ShowNotice, notice);
}

}  // namespace

void AddResultCommands(CKEDoc& doc) {
    const auto printable = [&doc] { return HasResultsToPrint(doc); };
    const auto results = [&doc] { return HasResults(doc); };
    doc.AddCommands({
        {CommandId::PrintResults, [&doc] { PrintAsked(doc, FormatTarget::Print); }, printable},
        {CommandId::PrintResultList, [&doc] { PrintAsked(doc, FormatTarget::Screen); }, results},
        {CommandId::SaveResults, [&doc] { doc.Engine().SaveResult(ResultFileName(doc)); },
         printable},
        {CommandId::SaveResultList, [&doc] { doc.Engine().SaveResult({}); }, results},
        {CommandId::ClearResults, [&doc] { ClearResults(doc); }, results},
        {CommandId::SendResultsToClipboard, [&doc] { doc.Engine().SendResultClipboard(); },
         [&doc] { return HasAnythingToSend(doc); }},
        {CommandId::SendResults, [&doc] { RunSendResults(doc); },
         [&doc] { return HasResultsToSend(doc); }},
        {CommandId::SendResultsToExcel, [&doc] { SendResultsToSheet(doc); },
         [&doc] { return CanSendToSheet(doc); }},
        {CommandId::Link, [&doc] { RunLinkSheet(doc); }, IsEngineIdle},
        {CommandId::ResultReport, [&doc] { RunStatResults(doc.Engine(), StatResultsMode::Report); },
         results},
        {CommandId::ShowStatistics,
         [&doc] { RunStatResults(doc.Engine(), StatResultsMode::Statistics); },
         [&doc] { return IsEngineIdle() && doc.Engine().GetStatSize() > 0; }},
        {CommandId::EditDefect, [&doc] { EditDefects(doc); }},
        {CommandId::SelectDefect, [&doc] { SelectDefect(doc, doc.Engine().GetRunLine()); },
         [&doc] { return doc.Engine().GetMode() == WorkMode::Run && !doc.Engine().GetRunFlag(); }},
        {CommandId::StartSpcRecord, [&doc] { RecordSpc(doc, true); },
         [&doc] { return IsEngineIdle() && !doc.Engine().IsSpcRecordOpen(); }},
        {CommandId::EndSpcRecord, [&doc] { RecordSpc(doc, false); },
         [&doc] { return IsEngineIdle() && doc.Engine().IsSpcRecordOpen(); }},
    });
}

}  // namespace kep
