// The report page filled from the results: the fields of a template by the document itself, and
// the summary and slide reports of the panel mode, which are printed at once.
#include "app/document/reports.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/document/document.h"
#include "app/document/report_template.h"
#include "app/document/state/report_page_facet.h"
#include "app/rundialogs/list_enter_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/steps/matrix/part_results.h"
#include "engine/steps/matrix/run_matrix.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"
#include "support/report/text_report.h"

namespace kep {
namespace {

/// The panel mode's operation, in which the operator runs a matrix of parts from the panel.
constexpr int kPanelOperation = 2;
/// The summary lists so many rows of parts, five results a row.
constexpr int kSummaryRows = 20;
constexpr int kResultsPerRow = 5;
constexpr int kSummaryResults = kSummaryRows * kResultsPerRow;
constexpr const char* kMissingValue = "  ";

/// Text `number` of the data entry before the run, counted from 1: the operator, the part
/// number, the fourth option's text and the suffix of the serial numbers.
std::optional<std::string> EnteredText(const DataEntryRecord& entry, std::size_t number) {
    if (entry.texts.size() < number)
        return std::nullopt;
    return entry.texts[number - 1];
}

/// Flag `number` of the data entry, counted from 1: the second test, then the four options.
bool EnteredFlag(const DataEntryRecord& entry, std::size_t number) {
    return entry.numbers.size() >= number && entry.numbers[number - 1] != 0;
}

/// The serial number that the operator gave the active part, with the run's suffix.
std::string PartName(CRunMatrix& matrix, const std::string& suffix) {
    const CPart* part = matrix.GetActivePart();
    return part ? part->name + suffix : std::string{};
}

void FillHeaderFields(CTextReport& report, const DataEntryRecord& entry) {
    if (ReportField* field = report.Find("Operator"); field && EnteredText(entry, 1))
        field->text = *EnteredText(entry, 1);
    if (ReportField* field = report.Find("PartNumber"); field && EnteredText(entry, 2))
        field->text = *EnteredText(entry, 2);
}

// The choice of test marks one of the first two selects; the options tick the checks in turn, the
// fourth carrying its own text.
void FillChoices(CTextReport& report, const DataEntryRecord& entry) {
    if (entry.numbers.empty())
        return;
    const std::vector<ReportField*> selects = report.FieldsOf(ReportFieldKind::Select);
    const bool secondTest = EnteredFlag(entry, 1);
    if (!selects.empty())
        selects[0]->marked = !secondTest;
    if (selects.size() > 1)
        selects[1]->marked = secondTest;
    const std::vector<ReportField*> checks = report.FieldsOf(ReportFieldKind::Check);
    const std::size_t last = CListEnterDlg::kOptions;
    for (std::size_t option = 1; option < last && option <= checks.size(); ++option)
        checks[option - 1]->marked = EnteredFlag(entry, option + 1);
    if (checks.size() < last)
        return;
    const std::optional<std::string> text = EnteredText(entry, 3);
    checks[last - 1]->marked = EnteredFlag(entry, last + 1) && text;
    if (checks[last - 1]->marked)
        checks[last - 1]->text = *text;
}

void FillDataEntryFields(CTextReport& report, const DataEntryRecord& entry) {
    FillHeaderFields(report, entry);
    FillChoices(report, entry);
}

/// Whole numbers in the unit of the result list.
double ShownValue(const CEngine& engine, const CResult& result) {
    return result.m_dActual * engine.GetUnit(result);
}

bool OpenTemplate(CKEDoc& doc, std::string_view name) {
    CTextReport& report = doc.GetReport();
    if (!report.Open(doc.Engine().GetResultFolder() / name)) {
        ShowMessage("Fail to load SUMMARY.RPT", Buttons::Ok, Severity::Warning);
        return false;
    }
    report.SetDate();
    report.SetTime();
    return true;
}

std::string Verdict(double value, bool passed, std::string_view gap) {
    return fmt::sprintf("%3.0f", value) + std::string{gap} + (passed ? "PASS" : "FAIL");
}

// The first part's serial numbers are in the template; rows 3 to 20 repeat the second row's step.
void FillSerialNumbers(CTextReport& report, CRunMatrix& matrix, const std::string& suffix) {
    matrix.SetFirstPart();
    ReportField* first = report.Find("SerialNumber1");
    ReportField* second = report.Find("SerialNumber2");
    if (first && matrix.GetActivePart()) {
        first->text = PartName(matrix, suffix);
        matrix.SetNextPart();
    }
    if (second) {
        second->text = matrix.GetActivePart() ? PartName(matrix, suffix) : kMissingValue;
        if (matrix.GetActivePart())
            matrix.SetNextPart();
    }
    if (!first || !second)
        return;
    const ReportField model = *first;
    const double spacing = second->top - first->top;
    for (int row = 3; row <= kSummaryRows && matrix.GetActivePart(); ++row) {
        ReportField& added = report.AddCopy(model, fmt::format("SerialNumber{}", row));
        added.Move(0, (row - 1) * spacing);
        added.text = PartName(matrix, suffix);
        matrix.SetNextPart();
    }
}

// Five measure fields a row: "Measure1" to "Measure5" in the template, the rows after it added
// below them at the spacing of the serial numbers.
void AddMeasureRows(CTextReport& report) {
    const ReportField* first = report.Find("Measure1");
    const ReportField* second = report.Find("Measure2");
    const ReportField* nextRow = report.Find("Measure6");
    const ReportField* serial1 = report.Find("SerialNumber1");
    const ReportField* serial2 = report.Find("SerialNumber2");
    if (!first || !second || !nextRow)
        return;
    const ReportField model = *first;
    const double across = second->left - first->left;
    const double down =
        serial1 && serial2 ? serial2->top - serial1->top : nextRow->top - first->top;
    for (int row = 3; row <= kSummaryRows; ++row) {
        for (int column = 0; column < kResultsPerRow; ++column) {
            const int number = (row - 1) * kResultsPerRow + column + 1;
            ReportField& added = report.AddCopy(model, fmt::format("Measure{}", number));
            added.Move(column * across, (row - 1) * down);
        }
    }
    report.drawFrames = false;
}

// A row for each part listed: its first five results, the fifth with the verdict of all of the
// part's results; blanks where the part has no more.
void FillSummaryValues(CTextReport& report, CEngine& engine, const PartResults& shares) {
    for (int row = 0; row < kSummaryRows; ++row) {
        const auto [first, count] = shares.Of(static_cast<std::size_t>(row));
        bool passed = true;
        for (int index = first; index < first + count; ++index)
            passed = passed && engine.GetResult(index) && engine.GetResult(index)->Passed();
        for (int column = 0; column < kResultsPerRow; ++column) {
            ReportField* field =
                report.Find(fmt::format("Measure{}", row * kResultsPerRow + column + 1));
            if (!field)
                continue;
            const CResult* result = column < count ? engine.GetResult(first + column) : nullptr;
            if (!result)
                field->text = kMissingValue;
            else if (column + 1 < kResultsPerRow)
                field->text = fmt::sprintf("%.0f", ShownValue(engine, *result));
            else
                field->text = Verdict(ShownValue(engine, *result), passed, "     ");
        }
    }
}

void MakeSummary(CKEDoc& doc, CRunMatrix& matrix, const std::string& suffix) {
    if (!OpenTemplate(doc, "summary.rpt"))
        return;
    CTextReport& report = doc.GetReport();
    const PartResults shares = ShareResults(matrix, doc.Engine().GetResultTotal());
    FillSerialNumbers(report, matrix, suffix);
    AddMeasureRows(report);
    FillDataEntryFields(report, doc.GetDataEntry());
    FillSummaryValues(report, doc.Engine(), shares);
    doc.PrintReport();
}

// A page for each selected part with the part's own results, blanks past them.
void MakeSlides(CKEDoc& doc, CRunMatrix& matrix, const std::string& suffix) {
    if (!OpenTemplate(doc, "slide.rpt"))
        return;
    CEngine& engine = doc.Engine();
    CTextReport& report = doc.GetReport();
    const PartResults shares = ShareResults(matrix, engine.GetResultTotal());
    // The selected parts in the order of the run, as the summary lists them.
    std::size_t listed = 0;
    for (bool more = matrix.SetFirstPart(); more; more = matrix.SetNextPart()) {
        const auto [first, count] = shares.Of(listed++);
        int index = first;
        for (ReportField* field : report.FieldsOf(ReportFieldKind::Measure)) {
            const CResult* result = index < first + count ? engine.GetResult(index) : nullptr;
            ++index;
            field->text = result ? Verdict(ShownValue(engine, *result), result->Passed(), "       ")
                                 : kMissingValue;
        }
        if (ReportField* serial = report.Find("SerialNumber"))
            serial->text = PartName(matrix, suffix);
        FillDataEntryFields(report, doc.GetDataEntry());
        doc.PrintReport();
    }
}

}  // namespace

void FillReportMeasures(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CTextReport& report = doc.GetReport();
    const std::vector<ReportField*> fields = report.FieldsOf(ReportFieldKind::Measure);
    const int total = engine.GetResultTotal();
    // A field that no result fills shows nothing rather than the figure of the part before.
    for (ReportField* field : fields)
        field->text.clear();
    if (doc.Settings().report.dataType != 0) {
        // By name; of several results of one name the last counts.
        for (ReportField* field : fields) {
            for (int index = 0; index < total; ++index) {
                const CResult* result = engine.GetResult(index);
                if (result && EqualNoCase(result->m_strName, field->name))
                    doc.TakeResult(*field, *result);
            }
        }
    } else {
        for (std::size_t index = 0; index < fields.size() && static_cast<int>(index) < total;
             ++index) {
            if (const CResult* result = engine.GetResult(static_cast<int>(index)))
                doc.TakeResult(*fields[index], *result);
        }
    }
    report.SetDate();
    report.SetTime();
    doc.UpdateAllViews(Hint::Display);
}

void MakeSummaryReport(CKEDoc& doc, SummaryReport type) {
    if (doc.Settings().general.operation != kPanelOperation)
        return;
    // Back to the first part without preparing a run, which would draw a sampled matrix's parts
    // afresh and list parts that were never measured.
    CRunMatrix& matrix = doc.Engine().GetRunMatrix();
    matrix.ResetIndex();
    const std::string suffix = EnteredText(doc.GetDataEntry(), 4).value_or("");
    if (type == SummaryReport::Summary)
        MakeSummary(doc, matrix, suffix);
    matrix.ResetIndex();
    if (type == SummaryReport::Slides)
        MakeSlides(doc, matrix, suffix);
}

}  // namespace kep
