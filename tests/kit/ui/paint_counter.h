// Counts the paintings of a widget, to tell whether a pane was painted again after a change.
#pragma once

#include <QEvent>
#include <QObject>

namespace kep {

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

}  // namespace kep
