// The margins left blank at the top and the sides of printed pages.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CPageMarginsDlg : public FormDialog {
public:
    CPageMarginsDlg();

    /// As the operator types them, in the display's length unit.
    std::string m_side;
    std::string m_top;
};

}  // namespace kep
