// The report page that the report view shows and prints, and that the document fills from the
// results of a run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/document/document_facet.h"

namespace kep {

class CResult;
class CTextReport;
struct ReportField;

/// What the operator enters before a run over a matrix of parts, for the summary: technician,
/// part number, the fourth option's text and an extra text; the test and the four options.
struct DataEntryRecord {
    std::vector<std::string> texts;
    std::vector<int> numbers;
    bool printSummary = false;
    int printSlide = 0;
};

class ReportPageFacet : public DocumentFacet<ReportPageFacet> {
public:
    ReportPageFacet();

    CTextReport& GetReport() { return *m_report; }
    const CTextReport& GetReport() const { return *m_report; }
    /// Puts the page on the installed printer, without a dialog. False without a printer.
    bool PrintReport();
    /// Writes the result into a measure field of the page, which keeps it so that the page shows
    /// and prints it in the unit and format of the moment.
    void TakeResult(ReportField& field, const CResult& result);
    /// The kept results written again as the settings now say. A field that was emptied or typed
    /// over since keeps what it holds, and no longer follows its result.
    void RewriteTakenResults();

    DataEntryRecord& GetDataEntry() { return m_dataEntry; }
    const DataEntryRecord& GetDataEntry() const { return m_dataEntry; }

    /// Who works the machine, as entered with the operator's key.
    const std::string& GetOperatorId() const { return m_operatorId; }
    void SetOperatorId(std::string id) { m_operatorId = std::move(id); }

private:
    DataEntryRecord m_dataEntry;
    std::string m_operatorId;
    Hidden<CTextReport> m_report;
    struct TakenResults;
    Hidden<TakenResults> m_taken;
};

}  // namespace kep
