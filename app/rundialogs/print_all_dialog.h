// Which kinds of program steps a printout of the whole program holds.
#pragma once

#include "app/ui/form/form_dialog.h"

namespace kep {

struct CItem;

class CPrintAllDlg : public FormDialog {
public:
    CPrintAllDlg();

    /// A step of several kinds is printed only when each of them is ticked; a circle counts
    /// as a circle, not as a point.
    bool Prints(const CItem& item) const;

    bool m_circle = true;
    bool m_measurement = true;
    bool m_others = true;
    bool m_point = true;
};

}  // namespace kep
