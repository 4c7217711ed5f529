// A page of the system set-up sheet. The sheet fills every page before it opens and, after OK,
// has each store its values in the order that the sheet chooses. A page that acts on a device at
// once, or reads and stores its own settings, does so in its own hooks instead.
#pragma once

#include <iterator>

#include "app/setup/system/setup_context.h"
#include "app/ui/form/form_sheet.h"

namespace kep {

/// "COM1" to "COM`count`".
form::Entries SerialPorts(int count);

/// For a list whose entries are edited one at a time: the edit goes back into the entry that it
/// showed, and then shows the chosen one. A choice outside the entries changes nothing.
template <class Entries, class Entry>
void ShowChosen(Entries& entries, int& shown, int chosen, Entry& edit) {
    const auto inside = [&entries](int n) { return n >= 0 && n < std::ssize(entries); };
    if (!inside(chosen))
        return;
    if (inside(shown))
        entries[shown] = edit;
    shown = chosen;
    edit = entries[chosen];
}

class CSetupPage : public FormPage {
public:
    using FormPage::FormPage;

    virtual void Load(const SetupContext&) {}
    virtual void Store(SetupContext&) const {}
};

}  // namespace kep
