// Menus and toolbars as data.
//
//     const MenuEntries kMenuBar = {
//         Submenu(MenuTitle::File, {
//             CommandId::New,
//             Offered(hasPrograms, {CommandId::Open, CommandId::Save}),
//             Separator(),
//             CommandId::Exit,
//         }),
//     };
//
// Filling again replaces what was there, as a change of language or model needs. Empty submenus,
// and separators that separate nothing, are left out.
#pragma once

#include <functional>
#include <vector>

#include "app/ui/callbacks.h"
#include "app/ui/language/phrase.h"

class QMenu;
class QMenuBar;
class QPoint;
class QToolBar;
class QWidget;

namespace kep {

struct MenuEntry;
using MenuEntries = std::vector<MenuEntry>;

struct MenuEntry {
    enum class Kind { Command, Separator, Submenu, Offered, Selector };

    MenuEntry(CommandId command) : id{command} {}
    explicit MenuEntry(Kind what) : kind{what} {}

    Kind kind = Kind::Command;
    CommandId id{};
    Phrase title;
    Rule offered;
    MenuEntries entries;
    std::function<QWidget*()> create;
};

MenuEntry Separator();
MenuEntry Submenu(Phrase title, MenuEntries entries);
/// Entries that are there only if the rule holds when the menu or toolbar is filled.
MenuEntry Offered(Rule rule, MenuEntries entries);
/// A widget, such as the lens list, in a toolbar. It is hidden while the toolbar stands upright.
MenuEntry Selector(CommandId id, std::function<QWidget*()> create);

void FillMenuBar(QMenuBar& bar, const MenuEntries& entries);
void FillToolBar(QToolBar& bar, const MenuEntries& entries);
/// Returns when the menu has closed and the chosen command has run.
void ShowPopupMenu(const MenuEntries& entries, const QPoint& screenPosition);

/// Every command that the entries offer now, those of submenus too.
std::vector<CommandId> OfferedCommands(const MenuEntries& entries);

}  // namespace kep
