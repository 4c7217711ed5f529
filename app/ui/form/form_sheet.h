// Forms as the tabs of one modal window.
#pragma once

#include <memory>
#include <vector>

#include "app/ui/form/form_host.h"

class QTabWidget;

namespace kep {

class CKESheet;
class DialogWindow;

/// OK and Apply apply every page in order; one that refuses comes to the front.
class FormPage : public FormHost {
public:
    explicit FormPage(Phrase title = {}) : m_title{std::move(title)} {}

    void SetTitle(Phrase title) { m_title = std::move(title); }

protected:
    virtual void OnCancel() {}
    /// The page has come to the front.
    virtual void OnActivate() {}
    /// The page is no longer in front, or the sheet closes while it is.
    virtual void OnLeave() {}

    /// Null until the page is added to one.
    CKESheet* Sheet() const { return m_sheet; }

private:
    friend class CKESheet;

    Phrase m_title;
    CKESheet* m_sheet = nullptr;
};

/// A sheet whose pages act at once has a single Close button, which applies them as OK does. A
/// sheet whose opener takes the pages' values once it closes with OK has nothing for Apply to do
/// while it is open, and shows Apply greyed.
enum class SheetButtons { OkCancel, Close, TakenAtOk };

class CKESheet {
public:
    explicit CKESheet(Phrase title, int firstPage = 0,
                      SheetButtons buttons = SheetButtons::OkCancel);
    virtual ~CKESheet();
    CKESheet(const CKESheet&) = delete;
    CKESheet& operator=(const CKESheet&) = delete;

    /// The page is borrowed.
    void AddPage(FormPage& page);
    /// Puts a further button between Cancel and Apply.
    void AddButton(const form::Item& button);

    /// Every page is initialised before the sheet shows. True after OK.
    bool DoModal();

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    FormPage& GetPage(int index) const { return *m_pages.at(index); }
    int GetActiveIndex() const { return m_active; }
    /// Refused while a field of the page in front is out of range.
    void SetActivePage(int index);
    /// As the OK button does: for a page whose own button ends the sheet.
    void PressOk();

private:
    QWidget* CreateTabs();
    form::Item ButtonRow();
    void BringToFront(int index);
    bool Apply();
    void Cancel();

    Phrase m_title;
    int m_active;
    SheetButtons m_buttons;
    std::vector<FormPage*> m_pages;
    std::vector<form::Item> m_extraButtons;
    std::unique_ptr<DialogWindow> m_window;
    QTabWidget* m_tabs = nullptr;
};

}  // namespace kep
