// The buttons of the main window's two toolbars, for this model and machine.
#pragma once

#include "app/ui/commands/menus.h"

namespace kep {

class LensControl;

MenuEntries MainToolBarEntries(LensControl& lenses);
/// What matrix mode shows in its place.
MenuEntries LensToolBarEntries(LensControl& lenses);

}  // namespace kep
