// The two values of the inspection tool bar: how long the program rests between steps when it is
// stepped through with stage moves, and how fast the stage moves in a Scan step.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CScanSettingDlg : public FormDialog {
public:
    CScanSettingDlg();

    /// As typed: seconds, and the speed in display units.
    std::string m_pauseTime;
    std::string m_scanSpeed;
};

}  // namespace kep
