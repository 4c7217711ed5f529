/*
 * Turns a tree of menu entries into the actions of a menu bar, tool bar or popup. A fill empties
 * the holder, reduces the level to the entries on offer and adds an action for each, going down
 * into submenus as it meets them. Commands share the router's actions, while separators, selectors
 * and submenus are made afresh for the holder. Opening a submenu brings its commands' state up to
 * date but does not add or drop entries; that takes another fill.
 */
#include "app/ui/commands/menus.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidgetAction>
#include <utility>

#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_desktop.h"
#include "app/ui/language/lang_text.h"
#include "app/ui/qt_text.h"

namespace kep {
namespace {

using Kind = MenuEntry::Kind;

CommandRouter& Commands() {
    return Application::Instance().Commands();
}

// An offered group is gathered into the same list as its surroundings, so separators are judged
// across its borders: command, separator, refused group, separator, command leaves one separator.
// The pointers lead into `entries`, which must outlive the list.
void Gather(const MenuEntries& entries, std::vector<const MenuEntry*>& shown) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == Kind::Offered) {
            if (entry.offered())
                Gather(entry.entries, shown);
        } else if (entry.kind == Kind::Separator) {
            if (!shown.empty() && shown.back()->kind != Kind::Separator)
                shown.push_back(&entry);
        } else if (entry.kind != Kind::Submenu || !OfferedCommands(entry.entries).empty()) {
            // A submenu gets here when it offers some command, at whatever depth; one with nothing
            // but selectors is left out.
            shown.push_back(&entry);
        }
    }
}

std::vector<const MenuEntry*> Shown(const MenuEntries& entries) {
    std::vector<const MenuEntry*> shown;
    Gather(entries, shown);
    if (!shown.empty() && shown.back()->kind == Kind::Separator)
        shown.pop_back();
    return shown;
}

/// The actions of commands are the router's and live on. The rest may be in use this moment, by
/// the very command that has the bar refilled.
void Empty(QWidget& bar) {
    // `actions()` returns a copy of the list, so removing from the bar does not disturb the loop.
    // A submenu's action belongs to the menu and goes with it.
    for (QAction* action : bar.actions()) {
        bar.removeAction(action);
        if (QMenu* submenu = action->menu())
            submenu->deleteLater();
        else if (action->parent() == &bar)
            action->deleteLater();
    }
}

void Fill(QWidget& holder, const MenuEntries& entries);

QAction* MakeSubmenu(QWidget& holder, const MenuEntry& entry) {
    auto* menu = new QMenu{ToQt(entry.title.Text()), &holder};
    menu->setObjectName(ToQt(entry.title.Name()));
    QObject::connect(menu, &QMenu::aboutToShow, [] { Commands().Refresh(); });
    Fill(*menu, entry.entries);
    return menu->menuAction();
}

QAction* MakeSeparator(QWidget& holder) {
    auto* action = new QAction{&holder};
    action->setSeparator(true);
    return action;
}

QAction* MakeSelector(QWidget& holder, const MenuEntry& entry) {
    QWidget* selector = entry.create();
    selector->setObjectName(ToQt(Phrase{entry.id}.Name()));
    selector->setToolTip(Commands().ActionOf(entry.id).toolTip());
    auto* action = new QWidgetAction{&holder};
    action->setDefaultWidget(selector);
    // A selector is hidden in a vertical tool bar. The signal reports only changes, so the present
    // orientation is applied once by hand, and the connection ends with the action.
    if (auto* bar = qobject_cast<QToolBar*>(&holder)) {
        const auto follow = [action](Qt::Orientation way) {
            action->setVisible(way == Qt::Horizontal);
        };
        follow(bar->orientation());
        QObject::connect(bar, &QToolBar::orientationChanged, action, follow);
    }
    return action;
}

QAction* ActionFor(QWidget& holder, const MenuEntry& entry) {
    switch (entry.kind) {
    case Kind::Separator: return MakeSeparator(holder);
    case Kind::Submenu: return MakeSubmenu(holder, entry);
    case Kind::Selector: return MakeSelector(holder, entry);
    // Just commands arrive here, because Gather replaces an offered group by its contents.
    default: return &Commands().ActionOf(entry.id);
    }
}

void Fill(QWidget& holder, const MenuEntries& entries) {
    Empty(holder);
    for (const MenuEntry* entry : Shown(entries))
        holder.addAction(ActionFor(holder, *entry));
}

}  // namespace

MenuEntry Separator() {
    return MenuEntry{Kind::Separator};
}

MenuEntry Submenu(Phrase title, MenuEntries entries) {
    MenuEntry entry{Kind::Submenu};
    entry.title = std::move(title);
    entry.entries = std::move(entries);
    return entry;
}

MenuEntry Offered(Rule rule, MenuEntries entries) {
    MenuEntry entry{Kind::Offered};
    entry.offered = std::move(rule);
    entry.entries = std::move(entries);
    return entry;
}

MenuEntry Selector(CommandId id, std::function<QWidget*()> create) {
    MenuEntry entry{Kind::Selector};
    entry.id = id;
    entry.create = std::move(create);
    return entry;
}

void FillMenuBar(QMenuBar& bar, const MenuEntries& entries) {
    // Brings the texts up to date first, since a selector copies its command's tool tip when it is
    // made.
    Commands().Refresh();
    Fill(bar, entries);
}

void FillToolBar(QToolBar& bar, const MenuEntries& entries) {
    Commands().Refresh();
    Fill(bar, entries);
}

void ShowPopupMenu(const MenuEntries& entries, const QPoint& screenPosition) {
    // Lives until the popup is closed; its submenus and separators are its children and go with
    // it, while the router's actions remain.
    QMenu menu{FrontWindow()};
    Commands().Refresh();
    Fill(menu, entries);
    if (!menu.isEmpty())
        menu.exec(screenPosition);
}

void CLangText::TranslateMenu(QMenu& menu) {
    // Takes itself as an argument in order to recurse. A command absent from the table keeps its
    // text; the others change on the shared action, and so wherever it is shown.
    const auto showTexts = [this](const auto& self, const QMenu& holder) -> void {
        for (QAction* action : holder.actions()) {
            const auto id = CommandRouter::CommandOf(*action);
            const std::string* text =
                id ? Find(TextTable::Menu, static_cast<std::uint16_t>(*id)) : nullptr;
            if (QMenu* submenu = action->menu())
                self(self, *submenu);
            else if (text)
                // As the router has it: Qt shows the keys that really work after the tab.
                action->setText(ToQt(*text).section('\t', 0, 0));
        }
    };
    showTexts(showTexts, menu);

    // Titles are looked up by their present text, and for the top level of submenus alone; where
    // no new title is found, the old one stays.
    for (const QAction* item : menu.actions()) {
        QMenu* submenu = item->menu();
        if (!submenu || submenu->title().isEmpty())
            continue;
        if (const auto title = RetitlePopup(submenu->title().toStdString()))
            submenu->setTitle(ToQt(*title));
    }
}

// Gather calls this for each submenu, so the rules inside a submenu are asked here and again when
// it is filled.
std::vector<CommandId> OfferedCommands(const MenuEntries& entries) {
    std::vector<CommandId> commands;
    for (const MenuEntry* entry : Shown(entries)) {
        if (entry->kind == Kind::Command)
            commands.push_back(entry->id);
        for (const CommandId id : OfferedCommands(entry->entries))
            commands.push_back(id);
    }
    return commands;
}

}  // namespace kep
