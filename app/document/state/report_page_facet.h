// The report page that the report view shows and prints, and that the document fills from the
// results of a run.
#pragma once

#include "app/document/document_facet.h"

namespace kep {

class CTextReport;

class ReportPageFacet : public DocumentFacet<ReportPageFacet> {
public:
    ReportPageFacet();

    CTextReport& GetReport() { return *m_report; }
    const CTextReport& GetReport() const { return *m_report; }
    /// Puts the page on the installed printer, without a dialog. False without a printer.
    bool PrintReport();

private:
    Hidden<CTextReport> m_report;
};

}  // namespace kep
