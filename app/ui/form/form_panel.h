// A form inside a pane of the main window, in live mode: there is no OK, and every edit acts at
// once. It scrolls when the pane is small.
#pragma once

#include <QPointer>
#include <QWidget>

#include "app/ui/form/form_host.h"

namespace kep {

class FormPanel : public FormHost {
public:
    ~FormPanel() override;

    /// Made on the first call. It goes with the panel or with its parent, whichever goes first.
    QWidget& Widget();
    /// Shows the truth again, in the present language. Nothing is stored meanwhile.
    void Reload();

protected:
    /// Fills the members from whatever the panel mirrors.
    virtual void Load() {}
    /// Hands the members back, after every edit. Load follows, so the panel shows what was taken.
    virtual void Store() {}

private:
    void OnEdit() final;

    QPointer<QWidget> m_pane;
};

}  // namespace kep
