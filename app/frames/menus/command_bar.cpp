/*
 * Builds toolbars from menu entries and picks the icon size that lets their buttons fit. A resize,
 * or a refill while the bar is shown, ends in FitIcons, which scales all icons together. The free
 * functions make and fill drop-down lists and turn a plain condition into a conditional entry.
 */
#include "app/frames/menus/command_bar.h"

#include <QComboBox>
#include <QLayout>
#include <algorithm>
#include <utility>

#include "app/ui/look.h"
#include "app/ui/qt_text.h"

namespace kep {
namespace {

/// The sizes a bar tries, largest first, until its buttons fit the room it has.
constexpr int kIconSizes[] = {kToolIconSize, 22, 20, 18, 16, 14};

}  // namespace

CommandBar::CommandBar(const MenuEntries& entries, QWidget* parent) : QToolBar{parent} {
    setMovable(false);
    setIconSize({kToolIconSize, kToolIconSize});
    layout()->setContentsMargins(1, 0, 1, 0);
    layout()->setSpacing(0);
    Fill(entries);
}

void CommandBar::Fill(const MenuEntries& entries) {
    FillToolBar(*this, entries);
    if (isVisible())
        FitIcons();
}

void CommandBar::resizeEvent(QResizeEvent* event) {
    QToolBar::resizeEvent(event);
    FitIcons();
}

void CommandBar::FitIcons() {
    const bool across = orientation() == Qt::Horizontal;
    const auto icons = std::ranges::count_if(
        actions(), [](const QAction* action) { return !action->icon().isNull(); });
    const int needed = across ? sizeHint().width() : sizeHint().height();
    const int room = across ? width() : height();
    // Only the icons shrink, so a candidate is judged by the change per icon. With needed 700 at
    // size 22, 20 icons and room 650, size 20 needs 660 and 18 needs 620, so 18 wins. The last
    // size stays out of the search and is the answer when none fits.
    const int* size = std::find_if(std::begin(kIconSizes), std::end(kIconSizes) - 1, [&](int side) {
        return needed + icons * (side - iconSize().width()) <= room;
    });
    setIconSize({*size, *size});
}

QComboBox* MakeSelector(int width, std::function<void(int)> chosen) {
    auto* selector = new QComboBox;
    selector->setMinimumWidth(width);
    selector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    selector->setMaximumWidth(width * 3 / 2);
    selector->setFocusPolicy(Qt::NoFocus);
    QObject::connect(selector, &QComboBox::activated, std::move(chosen));
    return selector;
}

void FillSelector(QComboBox& selector, std::span<const std::string> entries, int index) {
    QStringList texts;
    for (const std::string& entry : entries)
        texts << ToQt(entry);
    selector.clear();
    selector.addItems(texts);
    // An index of 7 in three entries gives 2, and -4 gives 0. An empty list gives -1, Qt's value
    // for no selection.
    selector.setCurrentIndex(std::min(std::max(index, 0), selector.count() - 1));
}

// The answer is copied into the entry and stays fixed until the entries are built again.
MenuEntry OnlyIf(bool condition, MenuEntries entries) {
    return Offered([condition] { return condition; }, std::move(entries));
}

}  // namespace kep
