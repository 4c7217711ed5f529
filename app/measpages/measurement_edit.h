// What every full-machine measurement set-up shares: a sheet with the kind's tolerance page in
// front and the adjust page behind it, filled from the step, and written back on OK. A routine is
//
//     bool SetupPMStep(CEngine& engine, CFeature& feature, CItem& item) {
//         CMeasPMPage page;
//         return EditMeasurement(engine, feature, item, page, {.captionFromLabel = true});
//     }
//
// Cancel returns false. What Apply, Print or Send wrote while the sheet was open stays in the item;
// the kind's own Setup puts its copy of the step back after a cancelled set-up.
#pragma once

#include <vector>

#include "app/measpages/tolerance_page.h"

namespace kep {

struct AdjustRows {
    /// Results that show a scale and an offset, and those that show a spreadsheet cell;
    /// -1 for every result the page has room for.
    int rows = -1;
    int cellRows = -1;
    /// The first row is captioned with the first result's label rather than its name.
    bool captionFromLabel = false;
    /// The results that the rows show, in order; every result in turn when empty.
    std::vector<int> results;
};

/// The sheet of `page` and the adjust page, for the step `item` of `feature`'s kind. True on OK.
bool EditMeasurement(CEngine& engine, CFeature& feature, CItem& item, CTolerancePage& page,
                     AdjustRows adjust = {});

}  // namespace kep
