// The menu bar: one tree for every model, of which each shows the part that it offers.
#pragma once

#include "app/document/menu_choice.h"
#include "app/ui/commands/menus.h"

namespace kep {

/// For the running model, without what its machine has no use for.
MenuEntries MenuBarEntries(MenuBar bar);

/// Fills it for the document's mode, in the present language.
void ShowMenuBar(QMenuBar& bar, CKEDoc& document);

}  // namespace kep
