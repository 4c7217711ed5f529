/*
 * Drives a window's controls with QTest mouse and key events and records a test failure where a
 * control is missing, disabled or of the wrong kind. Actions on a named control go through Reach,
 * which settles the layout, looks the control up, activates its window and gives it the focus
 * before an event is sent. Read-outs of a named control use Find alone, so they work on disabled
 * controls too. Controls are looked up anew on each call and no pointer to them is kept, so a
 * window may rebuild its contents between two steps. A failed assertion leaves just the method it
 * stands in, and the test goes on.
 */
#include "tests/kit/ui/window_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/ui/qt_text.h"
#include "tests/kit/ui/sanitizer_slowdown.h"

namespace kep {
namespace {

// Delivers pending layout requests and no other posted events. Click positions are computed from
// widget geometry, so a layout still pending would send a click to where a control used to be.
void Settle() {
    // Each level of nested layouts takes one round of events.
    for (int round = 0; round < 8; ++round)
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

/// QTest's own keyClicks knows only ASCII.
void TypeInto(QWidget& widget, std::string_view text) {
    for (const QChar character : ToQt(text)) {
        // Qt's codes for Latin letters are those of the capitals: 'a' goes out as Key_A, 0x41,
        // while the event's text still carries the 'a' that an edit inserts.
        const Qt::Key key = character == '\n' ? Qt::Key_Return
                                              : static_cast<Qt::Key>(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, &widget, key, QString{character}, Qt::NoModifier);
    }
    Settle();
}

// Ctrl+A selects the old text, so the first character typed replaces it. An empty text types
// nothing, hence the Backspace that deletes the selection.
void TypeOver(QWidget& widget, std::string_view text) {
    QTest::keyClick(&widget, Qt::Key_A, Qt::ControlModifier);
    if (text.empty())
        QTest::keyClick(&widget, Qt::Key_Backspace);
    TypeInto(widget, text);
}

void ClickCell(QAbstractItemView& view, int row, int column) {
    const QModelIndex cell = view.model()->index(row, column);
    ASSERT_TRUE(cell.isValid()) << "no row " << row;
    // Scrolling comes first because visualRect depends on the scroll position.
    view.scrollTo(cell);
    // A cell may be larger than the viewport: in one 900 pixels wide, seen through 300, the centre
    // at 450 would be out of reach, while the centre of the visible part is near 150.
    const QPoint at = view.visualRect(cell).intersected(view.viewport()->rect()).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
}

/// By a click on its arrow: a key would first reach the window's shortcuts, and F4, which opens
/// it, is one of them.
void OpenList(QComboBox& combo) {
    QStyleOptionComboBox option;
    // The style places the arrow by the combo's size, direction and editability, so the option
    // must carry them before the rectangle is asked for.
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    const QRect arrow = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxArrow, &combo);
    QTest::mouseClick(&combo, Qt::LeftButton, {}, arrow.center());
}

// Null for a null widget as well as for one that is neither a combo box nor an item view.
const QAbstractItemModel* ModelOf(const QWidget* widget) {
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->model();
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    return view ? view->model() : nullptr;
}

/// The entries to click, from the top level down; none when the menus lack the action.
QList<QAction*> PathTo(const QAction* wanted, const QWidget& holder) {
    // Depth first: an action in a submenu of the first menu comes back as that menu's entry, the
    // submenu's entry and the action itself.
    for (QAction* action : holder.actions()) {
        if (action == wanted)
            return {action};
        if (QMenu* submenu = action->menu()) {
            if (const QList<QAction*> rest = PathTo(wanted, *submenu); !rest.empty())
                return QList<QAction*>{action} + rest;
        }
    }
    return {};
}

// The path must not be empty. Its first entry is clicked on the bar, and each later one in the
// menu that the entry before it opened, once that menu is visible; a path of one entry is a single
// click on the bar.
void ClickThrough(QMenuBar& bar, const QList<QAction*>& path, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(&bar, Qt::LeftButton, modifiers, bar.actionGeometry(path.front()).center());
    for (qsizetype level = 1; level < path.size(); ++level) {
        QMenu* menu = path[level - 1]->menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, modifiers,
                          menu->actionGeometry(path[level]).center());
    }
}

}  // namespace

WindowDriver::WindowDriver(QWidget& window) : m_window{window} {
    // Qt's own five seconds, as much longer as a sanitizer makes the program slower.
    constexpr int kPatienceMs = 5000 * kSanitizerSlowdown;
    QWidget* top = window.window();
    top->show();
    // A window that closes itself, as a pop-up whose time is up, may go before it is exposed or
    // active: its closing ends the wait too, and what it shows is then the turn's to judge.
    const QPointer shown{top};
    // Stands first in both waits, so that `top` is not touched once the window has been deleted;
    // the QPointer turns null by itself.
    const auto closed = [&shown] { return !shown || !shown->isVisible(); };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return closed() || (top->windowHandle() && top->windowHandle()->isExposed()); },
        kPatienceMs));
    if (!closed())
        window.activateWindow();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return closed() || (top->windowHandle() && top->windowHandle()->isActive()); },
        kPatienceMs));
    Settle();
}

QWidget* WindowDriver::Look(const NamedControl& control) const {
    int skipped = 0;
    // Hidden controls and windows of their own do not count towards nth. With nth 2 the first two
    // visible matches raise `skipped` to 2, and the third is returned.
    for (QWidget* widget : m_window.findChildren<QWidget*>(ToQt(control.name))) {
        if (widget->isVisible() && !widget->isWindow() && skipped++ == control.nth)
            return widget;
    }
    return nullptr;
}

QWidget* WindowDriver::Find(const NamedControl& control) const {
    QWidget* widget = Look(control);
    EXPECT_TRUE(widget) << "no visible control " << control.name << " #" << control.nth;
    return widget;
}

// Null means that the failure is already recorded, so callers just skip their action.
QWidget* WindowDriver::Reach(const NamedControl& control) const {
    Settle();
    QWidget* widget = Find(control);
    if (!widget)
        return nullptr;
    if (!widget->isEnabled()) {
        ADD_FAILURE() << control.name << " is disabled";
        return nullptr;
    }
    // A dialog or popup that has closed does not hand the focus back without a window manager.
    if (!widget->isActiveWindow())
        QApplication::setActiveWindow(widget->window());
    // Tests the click bit: StrongFocus includes it, while TabFocus alone does not, and such a
    // control leaves the focus where it was, as under a real click.
    if (widget->focusPolicy() & Qt::ClickFocus)
        widget->setFocus(Qt::MouseFocusReason);
    return widget;
}

void WindowDriver::Click(const NamedControl& control) {
    if (QWidget* widget = Reach(control)) {
        // A stretched check box responds only on its mark and its text.
        const bool mark = widget->inherits("QCheckBox") || widget->inherits("QRadioButton");
        QTest::mouseClick(widget, Qt::LeftButton, {},
                          {mark ? 6 : widget->width() / 2, widget->height() / 2});
        Settle();
    }
}

// Clicks only on a difference, since a click toggles. A disabled control that is already in the
// wanted state therefore passes.
void WindowDriver::SetChecked(const NamedControl& control, bool checked) {
    if (IsChecked(control) != checked)
        Click(control);
}

void WindowDriver::Type(const NamedControl& control, std::string_view text) {
    if (QWidget* widget = Reach(control))
        TypeOver(*widget, text);
}

void WindowDriver::TypeMore(const NamedControl& control, std::string_view text) {
    if (QWidget* widget = Reach(control)) {
        // End also drops a selection, which the first character would otherwise replace.
        QTest::keyClick(widget, Qt::Key_End);
        TypeInto(*widget, text);
    }
}

void WindowDriver::Press(const NamedControl& control, Qt::Key key,
                         Qt::KeyboardModifiers modifiers) {
    if (QWidget* widget = Reach(control))
        QTest::keyClick(widget, key, modifiers);
}

void WindowDriver::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Application::Instance().Commands().Refresh();
    QApplication::setActiveWindow(m_window.window());
    // The child that last had the focus within this window, or null when none had; the key then
    // goes to the window itself.
    QWidget* focus = m_window.focusWidget();
    QTest::keyClick(focus ? focus : &m_window, key, modifiers);
}

void WindowDriver::Choose(const NamedControl& control, int index) {
    QWidget* widget = Reach(control);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Checked before the list opens, so that a bad index leaves no popup behind.
        ASSERT_TRUE(index >= 0 && index < combo->count()) << control.name << " lacks " << index;
        OpenList(*combo);
        // The highlight starts on the current entry, so Home makes the count absolute: index 2 is
        // Home, two Downs and Return.
        QTest::keyClick(combo->view(), Qt::Key_Home);
        for (int passed = 0; passed < index; ++passed)
            QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
        ClickCell(*view, index, 0);
    } else {
        ADD_FAILURE() << control.name << " is no list";
    }
    Settle();
}

// Of several equal entries the first is chosen. For a table the texts of column 0 are compared.
void WindowDriver::Choose(const NamedControl& control, std::string_view entry) {
    const std::vector<std::string> entries = EntriesOf(control);
    const auto found = std::ranges::find(entries, entry);
    ASSERT_NE(found, entries.end()) << control.name << " lacks " << entry;
    Choose(control, static_cast<int>(found - entries.begin()));
}

void WindowDriver::TypeInCell(const NamedControl& table, int row, int column,
                              std::string_view text) {
    auto* view = qobject_cast<QAbstractItemView*>(Reach(table));
    ASSERT_TRUE(view) << table.name << " is no table";
    ClickCell(*view, row, column);
    QTest::keyClick(view, Qt::Key_F2);
    // An editor that opened has taken the focus from the view; if the view still has it, the cell
    // did not go into editing.
    QWidget* editor = view->focusWidget();
    ASSERT_TRUE(editor && editor != view) << "the cell cannot be edited";
    TypeOver(*editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate queues the commit on Return, so that the editor handles the key first.
    // Without this delivery the model would still hold the old value when the test reads it.
    QApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void WindowDriver::OpenPage(const Phrase& title) {
    auto* tabs = m_window.findChild<QTabWidget*>();
    // Pages are found by object name: a title named Nominal belongs to the widget "PageNominal".
    auto* page = m_window.findChild<QWidget*>(ToQt("Page" + title.Name()));
    ASSERT_TRUE(tabs && page) << "no page " << title.Name();
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(page)).center());
    Settle();
}

void WindowDriver::Command(CommandId id, Qt::KeyboardModifiers modifiers) {
    CommandRouter& commands = Application::Instance().Commands();
    // Must precede the check of isEnabled below, which reads the state that the action has at that
    // moment.
    commands.Refresh();
    const QAction* action = &commands.ActionOf(id);
    ASSERT_TRUE(action->isEnabled()) << Phrase{id}.Name() << " is disabled";
    // A visible tool button is preferred, and the menus are searched only when there is none.
    for (QToolButton* button : m_window.findChildren<QToolButton*>()) {
        if (button->isVisible() && button->defaultAction() == action)
            return QTest::mouseClick(button, Qt::LeftButton, modifiers);
    }
    auto* bar = m_window.findChild<QMenuBar*>();
    const QList<QAction*> path = bar ? PathTo(action, *bar) : QList<QAction*>{};
    // A path can be non-empty only if there is a bar, so this check also covers the use of *bar
    // below.
    ASSERT_FALSE(path.empty()) << "the window does not offer " << Phrase{id}.Name();
    ClickThrough(*bar, path, modifiers);
}

bool WindowDriver::IsEnabled(const NamedControl& control) const {
    const QWidget* widget = Find(control);
    return widget && widget->isEnabled();
}

bool WindowDriver::IsChecked(const NamedControl& control) const {
    const QWidget* widget = Find(control);
    // Reads the property by name, which serves buttons and checkable group boxes alike; a widget
    // without it counts as unchecked.
    return widget && widget->property("checked").toBool();
}

std::string WindowDriver::TextOf(const NamedControl& control) const {
    const QWidget* widget = Find(control);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        const QModelIndexList chosen = view->selectionModel()->selectedIndexes();
        return chosen.empty() ? "" : chosen.front().data().toString().toStdString();
    }
    // The first property that exists decides, even if it is empty: a label without text gives "",
    // and the later names are not tried.
    for (const char* property : {"text", "currentText", "plainText", "value"}) {
        if (widget && widget->property(property).isValid())
            return widget->property(property).toString().toStdString();
    }
    return {};
}

std::vector<std::string> WindowDriver::EntriesOf(const NamedControl& control, int column) const {
    const QAbstractItemModel* model = ModelOf(Find(control));
    std::vector<std::string> entries;
    // Reads the model, so rows scrolled out of sight are included. Without a model the result is
    // empty.
    for (int row = 0; model && row < model->rowCount(); ++row)
        entries.push_back(model->index(row, column).data().toString().toStdString());
    return entries;
}

std::string WindowDriver::MessageText() const {
    const auto* box = qobject_cast<const QMessageBox*>(&m_window);
    EXPECT_TRUE(box) << Title() << " is no message";
    return box ? box->text().toStdString() : "";
}

QImage WindowDriver::Screenshot(std::string_view name) const {
    Settle();
    const QImage image = m_window.grab().toImage();
    // An unset and an empty variable both mean that nothing is saved.
    if (const QString folder = qEnvironmentVariable("KEP_SCREENSHOTS"); !folder.isEmpty()) {
        QDir{}.mkpath(folder);
        EXPECT_TRUE(image.save(folder + "/" + ToQt(name) + ".png"));
    }
    return image;
}

}  // namespace kep
