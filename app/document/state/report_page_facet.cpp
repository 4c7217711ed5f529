#include "app/document/state/report_page_facet.h"

#include <memory>

#include "platform/drawing/canvas.h"
#include "platform/drawing/printer.h"
#include "support/report/text_report.h"

namespace kep {

ReportPageFacet::ReportPageFacet() = default;

// The template places its fields from the paper's corner and draws its own margins, so the page
// is printed on the whole sheet.
bool ReportPageFacet::PrintReport() {
    const std::unique_ptr<PrintJob> job = StartSheetPrintJob("Report", m_report->PageSize());
    if (!job || !job->StartPage())
        return false;
    Canvas page{*job};
    m_report->Draw(page, {0, 0});
    return job->EndPage() && job->Finish();
}

}  // namespace kep
