#include "app/ui/form/nodes/dialog_window.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/ui/desktop/qt_desktop.h"
#include "app/ui/qt_text.h"

namespace kep {
namespace {

constexpr int kNarrowest = 300;
/// What a window manager puts beside a title.
constexpr int kTitleBarFurniture = 130;

class Dialog : public QDialog {
public:
    explicit Dialog(Action dismiss) : QDialog{FrontWindow()}, m_dismiss{std::move(dismiss)} {}

    void reject() override { m_dismiss(); }

    /// The title is often the whole question, so it must fit.
    QSize sizeHint() const override {
        const int title = fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarFurniture;
        return QDialog::sizeHint().expandedTo({std::max(kNarrowest, title), 0});
    }

private:
    /// Reached as if by Tab, the first field has its text selected, ready to be typed over.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (!focusWidget())
            focusNextChild();
    }

    Action m_dismiss;
};

}  // namespace

DialogWindow::DialogWindow(QWidget* content, const form::Item& buttons, Action dismiss,
                           bool fromCorner)
    : m_dialog{new Dialog{std::move(dismiss)}} {
    SetLayout(buttons);
    QWidget* row = Open();
    auto* layout = new QVBoxLayout{m_dialog};
    const int margin = fromCorner ? 0 : kWindowMargin;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(kWindowMargin);
    if (fromCorner) {
        layout->addWidget(content, 1, Qt::AlignTop);
        row->setContentsMargins(kWindowMargin, 0, kWindowMargin, kWindowMargin);
    } else {
        layout->addWidget(content, 1);
    }
    layout->addWidget(row);
    if (!row->findChild<QPushButton*>())
        row->hide();
    if (auto* ok = row->findChild<QPushButton*>(ToQt(Phrase{TextId::Ok}.Name())))
        ok->setDefault(true);
}

DialogWindow::~DialogWindow() {
    Detach();
    delete m_dialog;
}

void DialogWindow::SetTitle(const Phrase& title) {
    if (!m_dialog)
        return;
    // Some of the language's captions end in a blank, which a title bar does not show.
    m_dialog->setWindowTitle(ToQt(title.Text()).trimmed());
    m_dialog->setObjectName(ToQt(title.Name()));
}

bool DialogWindow::RunModal() {
    return RunModalDialog(*m_dialog) == QDialog::Accepted;
}

void DialogWindow::End(bool accepted) {
    if (m_dialog)
        m_dialog->done(accepted ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace kep
