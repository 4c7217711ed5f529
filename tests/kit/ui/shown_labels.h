// Whether a window shows a text as a label, such as the value beside a slider.
#pragma once

#include <QLabel>
#include <QWidget>
#include <string>

namespace kep {

inline bool ShowsLabel(const QWidget& window, const std::string& text) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().toStdString() == text)
            return true;
    }
    return false;
}

}  // namespace kep
