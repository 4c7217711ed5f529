#include "app/frames/windows/tool_window.h"

#include <QLayout>
#include <QTimer>
#include <QWidget>

namespace kep {

void ToolWindow::FitHeight() {
    QWidget* window = Window();
    if (!window)
        return;
    // Once the edit that folded it has shown and hidden the controls.
    QTimer::singleShot(0, window, [window] {
        if (QLayout* layout = window->layout())
            layout->activate();
        window->resize(window->width(), window->minimumSizeHint().height());
    });
}

}  // namespace kep
