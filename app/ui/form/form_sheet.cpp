#include "app/ui/form/form_sheet.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <utility>

#include "app/ui/commands/command_router.h"
#include "app/ui/desktop/application.h"
#include "app/ui/form/nodes/dialog_window.h"
#include "app/ui/qt_text.h"

namespace kep {
namespace {

// The buttons of a Close sheet stand side by side in equal columns across the whole sheet.
void ShareTheButtonRow(QWidget& window) {
    for (const TextId id : {TextId::Close, TextId::Apply, TextId::Help}) {
        auto* button = window.findChild<QPushButton*>(ToQt(Phrase{id}.Name()));
        auto* row = button ? qobject_cast<QBoxLayout*>(button->parentWidget()->layout()) : nullptr;
        if (!row)
            continue;
        button->setSizePolicy(QSizePolicy::Expanding, button->sizePolicy().verticalPolicy());
        row->setStretchFactor(button, 1);
    }
}

}  // namespace

CKESheet::CKESheet(Phrase title, int firstPage, SheetButtons buttons)
    : m_title{std::move(title)}, m_active{firstPage}, m_buttons{buttons} {}

CKESheet::~CKESheet() = default;

void CKESheet::AddPage(FormPage& page) {
    page.m_sheet = this;
    m_pages.push_back(&page);
}

void CKESheet::AddButton(const form::Item& button) {
    m_extraButtons.push_back(button);
}

QWidget* CKESheet::CreateTabs() {
    m_tabs = new QTabWidget;
    m_tabs->setUsesScrollButtons(false);
    for (FormPage* page : m_pages) {
        QWidget* content = page->Open();
        content->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
        content->setObjectName(ToQt("Page" + page->m_title.Name()));
        m_tabs->addTab(content, ToQtCaption(page->m_title.Text()));
    }
    m_tabs->setCurrentIndex(m_active);
    // A lone page without a title of its own has nothing to put on a tab but an empty one.
    m_tabs->setTabBarAutoHide(m_pages.size() == 1 && m_pages.front()->m_title.Text().empty());
    QObject::connect(m_tabs, &QTabWidget::currentChanged, m_tabs,
                     [this](int index) { SetActivePage(index); });
    return m_tabs;
}

form::Item CKESheet::ButtonRow() {
    using namespace form;
    CommandRouter& commands = Application::Instance().Commands();
    const bool closes = m_buttons == SheetButtons::Close;
    // The pages of a Close sheet act through their own buttons, so none is ever left changed and
    // Apply has nothing to do.
    return Row{
        Stretch{}.ShownIf(!closes),
        Button(closes ? TextId::Close : TextId::Ok, [this] { PressOk(); }),
        Button(TextId::Cancel, [this] { Cancel(); }).ShownIf(!closes),
        Each(m_extraButtons),
        Button(TextId::Apply, [this] { Apply(); }).EnabledIf(m_buttons == SheetButtons::OkCancel),
        Button(TextId::Help, [&commands] { commands.Execute(CommandId::HelpTopics); })
            .EnabledIf(commands.IsEnabled(CommandId::HelpTopics)),
    };
}

bool CKESheet::DoModal() {
    if (m_pages.empty())
        return false;
    m_active = std::clamp(m_active, 0, GetPageCount() - 1);
    QWidget* tabs = CreateTabs();
    m_window = std::make_unique<DialogWindow>(tabs, ButtonRow(), [this] { Cancel(); });
    m_window->SetTitle(m_title);
    if (m_buttons == SheetButtons::Close)
        ShareTheButtonRow(*m_window->Widget());
    GetPage(m_active).OnActivate();
    GetPage(m_active).Refresh();

    const bool accepted = m_window->RunModal();

    GetPage(m_active).OnLeave();
    for (FormPage* page : m_pages)
        page->Detach();
    QObject::disconnect(m_tabs, &QTabWidget::currentChanged, nullptr, nullptr);
    m_window.reset();
    m_tabs = nullptr;
    return accepted;
}

void CKESheet::PressOk() {
    if (m_window && Apply())
        m_window->End(true);
}

void CKESheet::SetActivePage(int index) {
    if (index == m_active || index < 0 || index >= GetPageCount())
        return;
    if (!m_tabs) {
        m_active = index;
        return;
    }
    // A tab that was clicked is already in front; the complaint belongs over the page left.
    m_tabs->setCurrentIndex(m_active);
    if (GetPage(m_active).Validate())
        BringToFront(index);
}

void CKESheet::BringToFront(int index) {
    if (index == m_active)
        return;
    GetPage(m_active).OnLeave();
    m_active = index;
    m_tabs->setCurrentIndex(index);
    GetPage(index).OnActivate();
    GetPage(index).Refresh();
}

bool CKESheet::Apply() {
    // Nothing is applied unless everything is in range.
    for (int index = 0; index < GetPageCount(); ++index) {
        if (!GetPage(index).Validate()) {
            BringToFront(index);
            return false;
        }
    }
    for (int index = 0; index < GetPageCount(); ++index) {
        if (!GetPage(index).Apply()) {
            BringToFront(index);
            return false;
        }
    }
    GetPage(m_active).Refresh();
    return true;
}

void CKESheet::Cancel() {
    for (FormPage* page : m_pages) {
        page->Revert();
        page->OnCancel();
    }
    m_window->End(false);
}

}  // namespace kep
