// One page of the system set-up alone in a sheet, filled and, after OK, stored as the System
// command does it.
#pragma once

#include "app/setup/system/setup_context.h"
#include "app/setup/system/setup_page.h"
#include "app/ui/form/form_sheet.h"
#include "app/ui/language/ids.h"

namespace kep {

/// False when the sheet is cancelled; the page then stores nothing.
inline bool RunSetupPage(CSetupPage& page, SetupContext& context) {
    page.Load(context);
    CKESheet sheet{TextId::System};
    sheet.AddPage(page);
    if (!sheet.DoModal())
        return false;
    page.Store(context);
    return true;
}

}  // namespace kep
