// The keys with which a slider, a list or a number steps its value.
#pragma once

#include <Qt>

namespace kep {

/// Page Up and Page Down, End and Home, and the four arrows.
constexpr bool IsCursorKey(int key) {
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

}  // namespace kep
