#include "app/document/state/report_page_facet.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>

#include "app/document/result_texts.h"
#include "engine/core/records/result.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/printer.h"
#include "support/report/text_report.h"

namespace kep {

struct ReportPageFacet::TakenResults {
    struct Taken {
        CResult result;
        std::string text;  ///< as last written, to tell whether the field still shows it
    };
    std::map<std::size_t, Taken> byField;  ///< by the field's place among the page's fields
};

ReportPageFacet::ReportPageFacet() = default;

void ReportPageFacet::TakeResult(ReportField& field, const CResult& result) {
    field.text = ReportValueText(Engine(), result);
    const std::vector<ReportField>& fields = m_report->fields;
    const auto at =
        std::ranges::find_if(fields, [&](const ReportField& f) { return &f == &field; });
    if (at != fields.end())
        m_taken->byField[static_cast<std::size_t>(at - fields.begin())] = {result, field.text};
}

// Another template, a reset or the operator's typing leave the field with another text.
void ReportPageFacet::RewriteTakenResults() {
    std::vector<ReportField>& fields = m_report->fields;
    auto& taken = m_taken->byField;
    for (auto kept = taken.begin(); kept != taken.end();) {
        ReportField* field = kept->first < fields.size() ? &fields[kept->first] : nullptr;
        if (!field || field->kind != ReportFieldKind::Measure || field->text != kept->second.text) {
            kept = taken.erase(kept);
            continue;
        }
        field->text = kept->second.text = ReportValueText(Engine(), kept->second.result);
        ++kept;
    }
}

// The template places its fields from the paper's corner and draws its own margins, so the page
// is printed on the whole sheet.
bool ReportPageFacet::PrintReport() {
    RewriteTakenResults();
    const std::unique_ptr<PrintJob> job = StartSheetPrintJob("Report", m_report->PageSize());
    if (!job || !job->StartPage())
        return false;
    Canvas page{*job};
    m_report->Draw(page, {0, 0});
    return job->EndPage() && job->Finish();
}

}  // namespace kep
