#include "app/ui/form/masked_edit.h"

#include <QKeyEvent>
#include <algorithm>

#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kMostStepped = 32767;

Mask ClassOf(QChar character) {
    const char16_t code = character.unicode();
    if (character.category() == QChar::Other_Control)
        return Mask::Anything;
    if (code >= '0' && code <= '9')
        return Mask::Digits | Mask::Decimal;
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
        return Mask::Letters;
    return code == '.' || code == '-' ? Mask::Decimal : Mask::Others;
}

bool IsForNumbers(Mask mask) {
    return !Overlap(mask, Mask::Letters | Mask::Others);
}

}  // namespace

CMaskedEdit::CMaskedEdit(Mask mask, QWidget* parent) : QLineEdit{parent}, m_mask{mask} {
    // An input method would enter text without key events.
    setAttribute(Qt::WA_InputMethodEnabled, mask == Mask::Anything);
}

void CMaskedEdit::Step(int step) {
    setFocus();
    const auto value = ParseInt(text().toStdString());
    selectAll();
    if (value && *value >= -step && *value <= kMostStepped - step)
        insert(QString::number(*value + step));
    else
        OnBadInput();
    selectAll();
}

void CMaskedEdit::OnBadInput() {
    Desktop::Current().Beep();
}

bool CMaskedEdit::event(QEvent* event) {
    // Enter ends the typing here; it must not also teach a step through the window's shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CMaskedEdit::keyPressEvent(QKeyEvent* event) {
    // With Ctrl a key edits or is a shortcut; it types nothing.
    const QString typed = event->modifiers() == Qt::ControlModifier ? QString{} : event->text();
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (arrow && IsForNumbers(m_mask))
        Step(event->key() == Qt::Key_Up ? 1 : -1);
    else if (std::ranges::all_of(typed, [&](QChar c) { return Overlap(m_mask, ClassOf(c)); }))
        QLineEdit::keyPressEvent(event);
    else
        OnBadInput();
}

}  // namespace kep
