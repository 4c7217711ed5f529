// The report page filled from the results: the fields of a template by the document itself, and
// the summary and slide reports of the panel mode, which are printed at once.
#include "app/document/reports.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <optional>

#include "app/document/document.h"
#include "app/document/report_template.h"
#include "app/document/result_texts.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "engine/core/program/run_header.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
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

/// Entry `number` of the run header, counted from 1.
std::optional<std::string> HeaderEntry(const RunHeader& header, std::size_t number) {
    if (header.values.size() < number)
        return std::nullopt;
    return header.values[number - 1];
}

/// A part has no name of its own: it is called by its place in the matrix, counted from 1 over
/// the panels and their strips.
std::string PartName(CRunMatrix& matrix, const std::string& suffix) {
    if (!matrix.GetActivePart())
        return {};
    const PartIndex at = matrix.GetIndex();
    int before = 0;
    for (int panel = 0; panel <= at.panel; ++panel) {
        const int strips = panel < at.panel ? matrix.GetStripCount(panel) : at.strip;
        for (int strip = 0; strip < strips; ++strip)
            before += matrix.GetPartCount(panel, strip);
    }
    return fmt::format("{}{}", before + at.part + 1, suffix);
}

void FillHeaderFields(CTextReport& report, const RunHeader& header) {
    if (ReportField* field = report.Find("Operator"); field && HeaderEntry(header, 1))
        field->text = *HeaderEntry(header, 1);
    if (ReportField* field = report.Find("PartNumber"); field && HeaderEntry(header, 2))
        field->text = *HeaderEntry(header, 2);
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

void FillSummaryValues(CTextReport& report, CEngine& engine) {
    bool ended = false;
    for (int row = 0; row < kSummaryRows; ++row) {
        const int first = row * kResultsPerRow;
        bool rowPassed = true;
        for (int column = 0; column < kResultsPerRow; ++column) {
            const int index = first + column;
            const CResult* result = ended ? nullptr : engine.GetResult(index);
            ended = ended || !result || index >= engine.GetResultTotal();
            ReportField* field = report.Find(fmt::format("Measure{}", index + 1));
            if (ended) {
                if (field)
                    field->text = kMissingValue;
                continue;
            }
            rowPassed = rowPassed && result->Passed();
            if (!field)
                continue;
            field->text = column + 1 < kResultsPerRow
                              ? fmt::sprintf("%.0f", result->m_dActual)
                              : Verdict(result->m_dActual, rowPassed, "     ");
        }
    }
}

void MakeSummary(CKEDoc& doc, CRunMatrix& matrix, const std::string& suffix) {
    if (!OpenTemplate(doc, "summary.rpt"))
        return;
    CTextReport& report = doc.GetReport();
    FillSerialNumbers(report, matrix, suffix);
    AddMeasureRows(report);
    FillHeaderFields(report, doc.Engine().GetRunHeader());
    FillSummaryValues(report, doc.Engine());
    doc.PrintReport();
}

// A page for each selected part, its results following on from the previous part's.
void MakeSlides(CKEDoc& doc, CRunMatrix& matrix, const std::string& suffix) {
    if (!OpenTemplate(doc, "slide.rpt"))
        return;
    CEngine& engine = doc.Engine();
    CTextReport& report = doc.GetReport();
    int next = 0;
    for (int part = 0; part < matrix.GetMaxPartCount(); ++part) {
        const CPart* active = matrix.GetActivePart();
        if (active && active->IfSelected()) {
            for (ReportField* field : report.FieldsOf(ReportFieldKind::Measure)) {
                const CResult* result =
                    next < engine.GetResultTotal() ? engine.GetResult(next) : nullptr;
                ++next;
                field->text = result ? Verdict(result->m_dActual, result->Passed(), "       ")
                                     : kMissingValue;
            }
            if (ReportField* serial = report.Find("SerialNumber"))
                serial->text = PartName(matrix, suffix);
            FillHeaderFields(report, engine.GetRunHeader());
            doc.PrintReport();
        }
        matrix.IncreaseIndex();
    }
}

}  // namespace

void FillReportMeasures(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CTextReport& report = doc.GetReport();
    const std::vector<ReportField*> fields = report.FieldsOf(ReportFieldKind::Measure);
    const int total = engine.GetResultTotal();
    if (doc.Settings().report.dataType != 0) {
        // By name; of several results of one name the last counts.
        for (ReportField* field : fields) {
            for (int index = 0; index < total; ++index) {
                const CResult* result = engine.GetResult(index);
                if (result && EqualNoCase(result->m_strName, field->name))
                    field->text = ReportValueText(engine, *result);
            }
        }
    } else {
        for (std::size_t index = 0; index < fields.size() && static_cast<int>(index) < total;
             ++index) {
            if (const CResult* result = engine.GetResult(static_cast<int>(index)))
                fields[index]->text = ReportValueText(engine, *result);
        }
    }
    report.SetDate();
    report.SetTime();
    doc.UpdateAllViews(Hint::Display);
}

void MakeSummaryReport(CKEDoc& doc, SummaryReport type) {
    if (doc.Settings().general.operation != kPanelOperation)
        return;
    CRunMatrix& matrix = doc.Engine().GetRunMatrix();
    matrix.InitRun(1);
    const std::string suffix = HeaderEntry(doc.Engine().GetRunHeader(), 4).value_or("");
    if (type == SummaryReport::Summary)
        MakeSummary(doc, matrix, suffix);
    matrix.InitRun(1);
    if (type == SummaryReport::Slides)
        MakeSlides(doc, matrix, suffix);
}

}  // namespace kep
