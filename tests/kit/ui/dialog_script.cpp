/*
 * Answers modal dialogs from a queue while the code that opened them waits. An event filter on the
 * application notices a modal dialog being shown and defers TakeTurn to the event loop, where the
 * front turn, or the standing one if the queue is empty, gets a driver for the dialog. Turns still
 * queued at destruction fail the test.
 */
#include "tests/kit/ui/dialog_script.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

std::string Describe(const QDialog& dialog) {
    const auto* message = qobject_cast<const QMessageBox*>(&dialog);
    return (message ? message->text() : dialog.windowTitle()).toStdString();
}

}  // namespace

DialogScript::DialogScript() {
    qApp->installEventFilter(this);
}

DialogScript::~DialogScript() {
    EXPECT_EQ(m_turns.size(), 0u) << "expected dialogs never opened";
}

void DialogScript::Expect(Turn turn) {
    m_turns.push_back(std::move(turn));
}

void DialogScript::ExpectMessage(std::string text, Answer answer) {
    Expect([=](WindowDriver& box) {
        // Indexed by the value of Answer, so the order must match that enum.
        constexpr const char* kButtons[] = {"Ok", "Cancel", "Yes", "No", "Retry"};
        EXPECT_EQ(box.MessageText(), text);
        box.Click(kButtons[static_cast<int>(answer)]);
    });
}

bool DialogScript::eventFilter(QObject* watched, QEvent* event) {
    // Spontaneous shows come from the window system, such as a restored window, and must not use
    // up a turn.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal())
            QTimer::singleShot(0, dialog, [this, dialog] { TakeTurn(*dialog); });
    }
    return false;
}

void DialogScript::TakeTurn(QDialog& dialog) {
    // Becomes null if the turn destroys the dialog, which keeps the checks below from touching it.
    const QPointer open{&dialog};
    if (m_turns.empty() && !m_always) {
        ADD_FAILURE() << "unexpected dialog: " << Describe(dialog);
    } else {
        Turn turn = m_always;
        if (!m_turns.empty()) {
            // Taken off the queue before it runs, so a dialog opened by this turn gets the next
            // one.
            turn = std::move(m_turns.front());
            m_turns.pop_front();
        }
        WindowDriver driver{dialog};
        // The toolkit's own print dialogs are laid out by the toolkit.
        if (!dialog.inherits("QAbstractPrintDialog") && !dialog.inherits("QPrintPreviewDialog")) {
            EXPECT_THAT(LayoutFaults(dialog), testing::IsEmpty()) << Describe(dialog);
        }
        turn(driver);
        EXPECT_FALSE(open && open->isVisible()) << "left open: " << Describe(dialog);
    }
    // Closes what the turn left open, so that a caller blocked in the dialog's loop can go on.
    if (open && open->isVisible())
        open->done(QDialog::Rejected);
}

}  // namespace kep
