// What every full-machine measurement set-up shares: a sheet with the kind's tolerance page in
// front and the adjust page behind it, filled from the step, and written back on OK. A routine is
//
//     bool SetupPMStep(CEngine& engine, CFeature& feature, CItem& item) {
//         CPlusMinusPage page;
//         return EditMeasurement(engine, feature, item, page, {.captionFromLabel = true});
//     }
//
// Cancel returns false. What Apply, Print or Send wrote while the sheet was open stays in the item;
// the kind's own Setup puts its copy of the step back after a cancelled set-up.
#pragma once

#include <string>

#include "app/measpages/ke_property_page.h"

namespace kep {

/// A measurement's first page. EditMeasurement gives it the engine, the step, the name, the frame
/// and the first result's outputs before Load, and after OK renames the step and sets its frame
/// itself. The outputs are the page's to store, with OutputSwitches::StoreIn.
class CTolerancePage : public CKEPropertyPage {
public:
    using CKEPropertyPage::CKEPropertyPage;

    /// The step's settings and the rows of its results into the page's members.
    virtual void Load() = 0;
    /// The page's settings back into the step: its states, flags and lights.
    virtual void StoreSettings() = 0;
    /// Row `index` back into result `index`; called for every result, in order.
    virtual void StoreRow(int index) = 0;
    /// Whether the page offers a frame, so that the step's frame name follows m_frameIndex.
    virtual bool EditsFrame() const { return false; }

    /// The step's name as typed. Filled with the current name before Load.
    std::string m_name;
    /// Among the engine's frames, 0 being the machine's. Filled from the step before Load.
    int m_frameIndex = 0;
    /// The first result's pause-on-fail switch, filled before Load.
    bool m_pauseOnFail = false;
};

struct AdjustRows {
    /// Results that show a scale and an offset, and those that show a spreadsheet cell;
    /// -1 for every result the page has room for.
    int rows = -1;
    int cellRows = -1;
    /// The first row is captioned with the first result's label rather than its name.
    bool captionFromLabel = false;
};

/// The sheet of `page` and the adjust page, for the step `item` of `feature`'s kind. True on OK.
bool EditMeasurement(CEngine& engine, CFeature& feature, CItem& item, CTolerancePage& page,
                     AdjustRows adjust = {});

}  // namespace kep
