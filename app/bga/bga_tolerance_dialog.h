// One nominal with its plus and minus tolerance, as typed in the shown unit.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CBGAToleranceDlg : public FormDialog {
public:
    CBGAToleranceDlg();

    std::string m_nominal;
    std::string m_plus;
    std::string m_minus;
};

}  // namespace kep
