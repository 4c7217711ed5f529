// The window of a dialog or a sheet: some content above a row of buttons.
#pragma once

#include <QDialog>
#include <QPointer>

#include "app/ui/form/form_host.h"

namespace kep {

class DialogWindow : private FormHost {
public:
    /// `dismiss` stands in for Escape and the window's close button; it calls End if it agrees.
    /// `fromCorner` puts the content at the top left corner with no margin, across the window's
    /// width; the buttons keep the margin.
    DialogWindow(QWidget* content, const form::Item& buttons, Action dismiss,
                 bool fromCorner = false);
    ~DialogWindow() override;

    using FormHost::Refresh;

    /// Null once the main window has taken it along.
    QDialog* Widget() const { return m_dialog; }
    void SetTitle(const Phrase& title);
    bool RunModal();
    void End(bool accepted);

private:
    QPointer<QDialog> m_dialog;
};

}  // namespace kep
