// Every entry of the menu bars, with the models that offer it.
#pragma once

#include "app/document/menu_choice.h"
#include "app/ui/commands/menus.h"

namespace kep {

class CSystemSettings;

MenuEntries MenuTree(MenuBar bar, const CSystemSettings& settings);

}  // namespace kep
