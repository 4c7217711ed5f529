// A form in a window of its own, modal or not.
#pragma once

#include <memory>
#include <vector>

#include "app/ui/form/form_host.h"

namespace kep {

class DialogWindow;

/// CloseCancel: a "Close" that accepts what was set, beside "Cancel".
enum class DialogButtons { OkCancel, OkCancelApply, Ok, Close, CloseCancel, None };

class FormDialog : public FormHost {
public:
    explicit FormDialog(Phrase title = {}, DialogButtons buttons = DialogButtons::OkCancel);
    ~FormDialog() override;

    void SetTitle(Phrase title);
    /// Puts a further button at the left end of the bottom row.
    void AddButton(const form::Item& button);

    /// True after OK. After Cancel the members that the operator edited are as they were before.
    bool DoModal();

    /// Shows it beside the main window, which stays in use. Closing hides it and undoes nothing.
    void Show(bool visible = true);
    bool IsVisible() const;
    /// Null before it is shown, and after DoModal.
    QWidget* Window() const;

    /// As the buttons do.
    void Accept();
    void Reject();

protected:
    /// Puts the content at the window's top left corner with no margin round it and across the
    /// window's width, for content that places its parts by the window's pixels; an Inset in it
    /// keeps the margin on the sides, and the buttons keep theirs. Before the window is first
    /// shown.
    void FillFromCorner() { m_fromCorner = true; }
    /// Cancel, Close, Escape and the window's close button. False keeps the dialog open.
    virtual bool OnCancel() { return true; }
    /// Runs each time the window has appeared: the place to start work that it reports on.
    virtual void OnShown() {}

private:
    void OnRefresh() final;
    void CreateWindow();
    void AnnounceShown();
    form::Item ButtonRow();

    Phrase m_title;
    DialogButtons m_buttons;
    std::vector<form::Item> m_extraButtons;
    bool m_fromCorner = false;
    std::unique_ptr<DialogWindow> m_window;
};

}  // namespace kep
