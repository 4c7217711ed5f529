/*
 * Turns a menu tree into the working menu bar. The tree is built for the document's mode, stripped
 * of commands the machine does not offer, given shorter titles outside production mode, and only
 * then made into Qt menus, which are translated as widgets. The recent files are not part of the
 * tree: they are listed anew each time their menu is about to open.
 */
#include "app/frames/menus/main_menus.h"

#include <QMenu>
#include <QMenuBar>

#include "app/document/document.h"
#include "app/frames/menus/menu_tree.h"
#include "app/shell/recent_files.h"
#include "app/shell/system_settings.h"
#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/ui/language/lang_text.h"
#include "app/ui/qt_text.h"

namespace kep {
namespace {

void KeepWhatMachineOffers(MenuEntries& entries) {
    std::erase_if(entries, [](const MenuEntry& entry) {
        // Only commands are put to the test; a submenu stays even when all its commands go.
        return entry.kind == MenuEntry::Kind::Command && !MachineOffers(entry.id);
    });
    for (MenuEntry& entry : entries)
        KeepWhatMachineOffers(entry.entries);
}

void ShortenTitles(MenuEntries& entries, const CKEDoc& document) {
    for (MenuEntry& entry : entries) {
        // An entry of another kind is searched for submenus within it. At a submenu the search
        // stops, so the titles nested below it stay whole.
        if (entry.kind != MenuEntry::Kind::Submenu)
            ShortenTitles(entry.entries, document);
        else if (auto title = document.ShortenLabel(Tr(entry.title)); title != Tr(entry.title))
            entry.title = title;
    }
}

void ListRecentFiles(QMenu& menu, QAction& exit) {
    const QString name = "RecentFile";
    // The actions of the last opening, separator included, carry this name. Deleting them also
    // takes them out of the menu, so the list never doubles.
    qDeleteAll(menu.findChildren<QAction*>(name));
    const bool opens = Application::Instance().Commands().IsEnabled(CommandId::Open);
    int number = 0;
    for (const std::filesystem::path& file : App().Recent().Files()) {
        const QString text = ToQtCaption(file.filename().string());
        auto* action = new QAction{QString{"&%1 %2"}.arg(++number).arg(text), &menu};
        action->setObjectName(name);
        action->setEnabled(opens);
        QObject::connect(action, &QAction::triggered, [file] { App().OpenDocumentFile(file); });
        menu.insertAction(&exit, action);
    }
    if (number > 0)
        menu.insertSeparator(&exit)->setObjectName(name);
}

/// They stand before Exit, in the menu that opens programs.
void OfferRecentFiles(QMenuBar& bar) {
    CommandRouter& commands = Application::Instance().Commands();
    QAction* exit = &commands.ActionOf(CommandId::Exit);
    for (const QAction* title : bar.actions()) {
        QMenu* menu = title->menu();
        if (menu && menu->actions().contains(&commands.ActionOf(CommandId::Open)))
            QObject::connect(menu, &QMenu::aboutToShow, [=] { ListRecentFiles(*menu, *exit); });
    }
}

}  // namespace

MenuEntries MenuBarEntries(MenuBar bar) {
    MenuEntries entries = MenuTree(bar, App().Settings());
    KeepWhatMachineOffers(entries);
    return entries;
}

void ShowMenuBar(QMenuBar& bar, CKEDoc& document) {
    const MenuBar which = GetDefaultMenu(document);
    MenuEntries entries = MenuBarEntries(which);
    if (which != MenuBar::Production)
        ShortenTitles(entries, document);
    // Titles must be shortened before this, while they are still entries. Translation and recent
    // files work on the built menus, so they come after.
    FillMenuBar(bar, entries);
    for (const QAction* title : bar.actions()) {
        if (QMenu* menu = title->menu())
            Lang().TranslateMenu(*menu);
    }
    OfferRecentFiles(bar);
}

}  // namespace kep
