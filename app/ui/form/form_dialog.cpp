#include "app/ui/form/form_dialog.h"

#include <QTimer>
#include <utility>

#include "app/ui/form/nodes/dialog_window.h"

namespace kep {

FormDialog::FormDialog(Phrase title, DialogButtons buttons)
    : m_title{std::move(title)}, m_buttons{buttons} {}

FormDialog::~FormDialog() {
    Detach();
}

void FormDialog::SetTitle(Phrase title) {
    m_title = std::move(title);
    if (m_window)
        m_window->SetTitle(m_title);
}

void FormDialog::AddButton(const form::Item& button) {
    m_extraButtons.push_back(button);
}

form::Item FormDialog::ButtonRow() {
    using enum DialogButtons;
    std::vector<Item> buttons = m_extraButtons;
    buttons.push_back(Stretch{});
    const bool cancels = m_buttons == OkCancel || m_buttons == OkCancelApply;
    if (cancels || m_buttons == Ok)
        buttons.push_back(Button(TextId::Ok, [this] { Accept(); }));
    if (cancels || m_buttons == Close)
        buttons.push_back(Button(cancels ? TextId::Cancel : TextId::Close, [this] { Reject(); }));
    if (m_buttons == CloseCancel) {
        buttons.push_back(Button(TextId::Close, [this] { Accept(); }));
        buttons.push_back(Button(TextId::Cancel, [this] { Reject(); }));
    }
    if (m_buttons == OkCancelApply)
        buttons.push_back(Button(TextId::Apply, [this] { Apply(); }));
    return Row{Each(buttons)};
}

void FormDialog::CreateWindow() {
    QWidget* content = Open();
    m_window = std::make_unique<DialogWindow>(
        content, ButtonRow(), [this] { Reject(); }, m_fromCorner);
    m_window->SetTitle(m_title);
}

void FormDialog::OnRefresh() {
    if (m_window)
        m_window->Refresh();
}

void FormDialog::AnnounceShown() {
    QTimer::singleShot(0, Window(), [this] {
        OnShown();
        Refresh();
    });
}

bool FormDialog::DoModal() {
    CreateWindow();
    AnnounceShown();
    const bool accepted = m_window->RunModal();
    if (!accepted)
        Revert();
    Detach();
    m_window.reset();
    return accepted;
}

void FormDialog::Show(bool visible) {
    if (visible == IsVisible())
        return;
    if (!visible)
        return Window()->hide();
    if (!Window())
        CreateWindow();
    Refresh();
    m_window->SetTitle(m_title);
    Window()->show();
    AnnounceShown();
}

bool FormDialog::IsVisible() const {
    return Window() && Window()->isVisible();
}

QWidget* FormDialog::Window() const {
    return m_window ? m_window->Widget() : nullptr;
}

void FormDialog::Accept() {
    if (m_window && Apply())
        m_window->End(true);
}

void FormDialog::Reject() {
    if (m_window && OnCancel())
        m_window->End(false);
}

}  // namespace kep
