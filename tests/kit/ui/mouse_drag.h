// A drag with the left button, in even steps, as a hand on the mouse makes it.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "platform/drawing/rect.h"

namespace kep {

inline void DragWithLeftButton(QWidget& widget, Point from, Point to, int steps = 8) {
    QTest::mousePress(&widget, Qt::LeftButton, {}, {from.x, from.y});
    for (int i = 1; i <= steps; ++i) {
        const Point at = from + Point{(to.x - from.x) * i / steps, (to.y - from.y) * i / steps};
        QMouseEvent move{
            QEvent::MouseMove, QPointF(at.x, at.y), widget.mapToGlobal(QPointF(at.x, at.y)),
            Qt::NoButton,      Qt::LeftButton,      {}};
        QApplication::sendEvent(&widget, &move);
    }
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, {to.x, to.y});
}

}  // namespace kep
