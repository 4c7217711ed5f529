/*
 * Carries requests for messages, dialogs, cursor changes and clipboard access to the UI thread.
 * Calls that need a result go through CallOnUi and bring it back in a captured local, whose
 * starting value stands if the lambda does not run; a beep, or a cursor change from another
 * thread, is posted and not waited for. The message box and the colour dialog take FrontWindow as
 * parent and run through RunModalDialog. Those two functions do not switch threads themselves, so
 * call them on the UI thread.
 */
#include "app/ui/desktop/qt_desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <atomic>

#include "app/ui/desktop/qt_picture.h"
#include "app/ui/desktop/ui_thread.h"
#include "app/ui/dialogs/file_dialog.h"
#include "app/ui/language/lang_text.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"
#include "platform/scope_exit.h"

namespace kep {
namespace {

struct AnswerButton {
    Answer answer;
    QMessageBox::StandardButton button;
    const char* name;
    // Without a text the button keeps Qt's own caption.
    std::optional<TextId> text;
};

// Whatever AnswersOf can return needs a row here, because AddAnswer uses the row it finds without
// a check.
constexpr AnswerButton kAnswerButtons[] = {
    {Answer::Ok, QMessageBox::Ok, "Ok", TextId::Ok},
    {Answer::Cancel, QMessageBox::Cancel, "Cancel", TextId::Cancel},
    {Answer::Yes, QMessageBox::Yes, "Yes", std::nullopt},
    {Answer::No, QMessageBox::No, "No", TextId::No},
    {Answer::Retry, QMessageBox::Retry, "Retry", std::nullopt},
};

/// The first is the default, and the last is the one that declines.
std::vector<Answer> AnswersOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok: break;
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    // Buttons::Ok lands here, as would a value outside the enum, so the list is never empty and
    // callers may take front() and back().
    return {Answer::Ok};
}

QMessageBox::Icon IconOf(Severity severity) {
    switch (severity) {
    case Severity::None: break;
    case Severity::Information: return QMessageBox::Information;
    case Severity::Question: return QMessageBox::Question;
    case Severity::Warning: return QMessageBox::Warning;
    case Severity::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QPushButton* AddAnswer(QMessageBox& box, Answer answer) {
    const AnswerButton& row = *std::ranges::find(kAnswerButtons, answer, &AnswerButton::answer);
    QPushButton* button = box.addButton(row.button);
    // The object name stays the same whatever language the caption is in.
    button->setObjectName(row.name);
    // Start-up can complain before there is a language.
    if (row.text && Lang().Has(*row.text))
        button->setText(ToQtCaption(Tr(*row.text)));
    return button;
}

// Buttons are added in the order of the answers, so one index serves both vectors.
Answer RunMessageBox(const Message& message, const std::string& caption) {
    QMessageBox box{IconOf(message.severity), ToQt(caption), {}, {}, FrontWindow()};
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQt(message.text));
    const std::vector<Answer> answers = AnswersOf(message.buttons);
    std::vector<QPushButton*> buttons;
    for (const Answer answer : answers)
        buttons.push_back(AddAnswer(box, answer));
    // For YesNo with No as default the index is 1, the second button; with Cancel, which YesNo
    // does not offer, the search fails and the first button, Yes, becomes the default.
    const auto preferred = std::ranges::find(answers, message.byDefault.value_or(answers.front()));
    box.setDefaultButton(preferred == answers.end() ? buttons.front()
                                                    : buttons[preferred - answers.begin()]);
    // Escape, or closing the box, then counts as the declining answer: Cancel for YesNoCancel, No
    // for YesNo.
    box.setEscapeButton(buttons.back());
    RunModalDialog(box);
    const auto clicked = std::ranges::find(buttons, box.clickedButton());
    return clicked == buttons.end() ? answers.back() : answers[clicked - buttons.begin()];
}

}  // namespace

Answer QtDesktop::Show(const Message& message) {
    // Starts as the declining answer, so an unserved call never reads as consent, except that a
    // plain Ok message has only Ok to give.
    Answer answer = AnswersOf(message.buttons).back();
    CallOnUi([&] {
        answer = RunMessageBox(message, message.caption.empty() ? m_caption : message.caption);
    });
    return answer;
}

std::optional<std::filesystem::path> QtDesktop::ChooseFile(const FileRequest& request) {
    std::optional<std::filesystem::path> file;
    CallOnUi([&] { file = CMyFileDialog{request}.DoModal(); });
    return file;
}

void QtDesktop::Beep() {
    PostToUi(&QApplication::beep);
}

// Qt keeps override cursors on a stack, so each call with true needs one with false to match.
void QtDesktop::SetWaitCursor(bool shown) {
    // Captures by value, because a posted change can run after this method has returned.
    const auto change = [shown] {
        if (shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // On the UI thread a posted change would wait for the event loop, and the work it should cover
    // might be over by then.
    if (OnUiThread())
        change();
    else
        PostToUi(change);
}

bool QtDesktop::SetClipboardText(std::string_view text) {
    return CallOnUi([&] { QApplication::clipboard()->setText(ToQt(text)); });
}

std::string QtDesktop::ClipboardText() {
    std::string text;
    CallOnUi([&] { text = QApplication::clipboard()->text().toStdString(); });
    return text;
}

// A null or empty picture gives a null image; the result is then false and the clipboard keeps its
// content.
bool QtDesktop::SetClipboardPicture(const std::shared_ptr<const Picture>& picture) {
    const QImage image = picture ? ToQt(picture->View()) : QImage{};
    return !image.isNull() && CallOnUi([&] { QApplication::clipboard()->setImage(image); });
}

// Asking the clipboard's owner takes a round trip to the display server, and the enable rules ask
// ten times a second; so the answer is kept, and asked again only when the clipboard changes.
bool ClipboardHasPicture() {
    // Becomes null when the clipboard is destroyed, so a later clipboard gets its own connection;
    // for the same one the lambda returns early.
    static QPointer<QClipboard> watched;
    // Written on the UI thread but read on the caller's, so it has to be atomic.
    static std::atomic<bool> has = false;
    CallOnUi([] {
        QClipboard* clipboard = QApplication::clipboard();
        if (watched == clipboard)
            return;
        watched = clipboard;
        const auto ask = [clipboard] {
            const QMimeData* content = clipboard->mimeData();
            has = content && content->hasImage();
        };
        QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, ask);
        // The signal tells only of later changes, so what the clipboard holds already is asked for
        // here.
        ask();
    });
    return has;
}

bool QtDesktop::HasClipboardPicture() {
    return ClipboardHasPicture();
}

std::shared_ptr<const Picture> QtDesktop::ClipboardPicture() {
    QImage image;
    CallOnUi([&] { image = QApplication::clipboard()->image(); });
    auto picture = std::make_shared<const Picture>(FromQt(image));
    return picture->IsEmpty() ? nullptr : picture;
}

std::optional<Color> ChooseColor(Color initial) {
    std::optional<Color> chosen;
    CallOnUi([&] {
        QColorDialog dialog{ToQt(initial), FrontWindow()};
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        dialog.setWindowTitle(ToQt(Tr(Id::Color)));
        if (RunModalDialog(dialog) == QDialog::Accepted)
            chosen = FromQt(dialog.selectedColor());
    });
    return chosen;
}

// The modal dialog comes first so that a dialog opened from it stacks above it. Null while no main
// window is visible, and the new dialog then has no parent.
QWidget* FrontWindow() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QMainWindow*>(window))
            return window;
    }
    return nullptr;
}

int RunModalDialog(QDialog& dialog) {
    // Read once, so that the arrow is popped exactly when it was pushed, even if exec() leaves by
    // an exception.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const ScopeExit restore{[busy] {
        if (busy)
            QApplication::restoreOverrideCursor();
    }};
    return dialog.exec();
}

}  // namespace kep
