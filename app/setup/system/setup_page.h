// A page of the system set-up sheet. The sheet fills every page before it opens and, after OK,
// has each store its values in the order that the sheet chooses. A page that acts on a device at
// once, or reads and stores its own settings, does so in its own hooks instead.
#pragma once

#include "app/setup/system/setup_context.h"
#include "app/ui/form/form_sheet.h"

namespace kep {

/// "COM1" to "COM`count`".
form::Entries SerialPorts(int count);

class CSetupPage : public FormPage {
public:
    using FormPage::FormPage;

    virtual void Load(const SetupContext&) {}
    virtual void Store(SetupContext&) const {}
};

}  // namespace kep
