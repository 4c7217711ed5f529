// Reading what a popup menu offers: the menu runs its own event loop, so it is read from inside.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <vector>

namespace kep {

/// The actions of the popup menu that `open` shows, in their order. The menu is closed at once,
/// and then `afterwards` runs; nothing is returned when no menu opens.
inline std::vector<QAction*> ActionsOfNextPopup(const std::function<void()>& open,
                                                const std::function<void()>& afterwards = {}) {
    std::vector<QAction*> actions;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            actions.push_back(action);
        menu->close();
        if (afterwards)
            afterwards();
    });
    open();
    QApplication::processEvents();
    return actions;
}

}  // namespace kep
