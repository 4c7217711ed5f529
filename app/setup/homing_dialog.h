// Waits while the stage finds its home, or lets the operator run the stage across the index marks
// of its scales by hand.
#pragma once

#include "app/ui/form/form_dialog.h"

namespace kep {

class CEngine;

class CHomingDlg : public FormDialog {
public:
    /// `findIndex` for the index marks; otherwise the stage homes by itself.
    CHomingDlg(CEngine& engine, bool findIndex);

private:
    void OnInit() override;
    bool OnCancel() override;
    void Tick();

    CEngine& m_engine;
    bool m_findIndex = false;
    bool m_started = false;
};

}  // namespace kep
