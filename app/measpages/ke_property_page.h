// The base of the pages that edit a step's results and send them: the tolerance and adjust pages
// of every measurement, and the output-format pages. It knows the engine, the step being edited
// and which outputs its first result goes to, and does what the sheet's Print and Send ask.
#pragma once

#include <string>

#include "app/ui/dialogs/meas_sheet.h"

namespace kep {

class CEngine;
class CFeature;
struct CItem;
struct CResult;

/// Where a result goes when the program sends it, as check boxes show it.
struct OutputSwitches {
    bool dataFile = false;
    bool spc = false;
    bool dde = false;
    bool spare = false;
    bool clipboard = false;
    bool serialPort = false;

    static OutputSwitches Of(const CResult& result);
    void StoreIn(CResult& result) const;
};

class CKEPropertyPage : public ResultPage {
public:
    using ResultPage::ResultPage;

    CEngine* SetEngine(CEngine& engine) { return m_engine = &engine; }
    /// The page borrows both; a page without an item prints and sends nothing.
    void SetStep(CFeature& feature, CItem& item);

    /// The index of the output header item or column of that name, as the format pages show them;
    /// -1 when none. Letter case counts.
    static int FindHeaderItem(const std::string& text);
    static int FindOutputItem(const std::string& text);

    /// Prints the item's shown results: on series-1 machines its set-up lines with the date.
    void Print() override;
    /// Sends the item's shown results to every output that is switched on.
    void Send() override;
    /// Asks for the spreadsheet cell of the first result.
    void Special();

    OutputSwitches m_outputs;

protected:
    CEngine* m_engine = nullptr;
    CFeature* m_feature = nullptr;
    CItem* m_item = nullptr;
};

}  // namespace kep
