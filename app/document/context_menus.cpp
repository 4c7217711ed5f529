#include "app/document/context_menus.h"

#include <QPoint>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "platform/not_built.h"

namespace kep {
namespace {

bool OffersModify(int typeCode) {
    return typeCode != 13 && typeCode != 15 && typeCode != 16;
}

void Remove(MenuEntries& entries, CommandId command) {
    std::erase_if(entries, [&](const MenuEntry& entry) {
        return entry.kind == MenuEntry::Kind::Command && entry.id == command;
    });
    for (MenuEntry& entry : entries)
        Remove(entry.entries, command);
}

}  // namespace

MenuEntries ContextMenuEntries(ContextMenu menu) {
    switch (menu) {
    default: NotBuilt("this pop-up menu"); return {};
    }
}

void ShowContextMenu(ContextMenu menu, Point screenPosition) {
    MenuEntries entries = ContextMenuEntries(menu);
    if (!OffersModify(App().Settings().typeCode))
        Remove(entries, CommandId::ModifyStep);
    if (!entries.empty())
        ShowPopupMenu(entries, {screenPosition.x, screenPosition.y});
}

}  // namespace kep
