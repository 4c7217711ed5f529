// Chooses the measuring aid drawn over the image, its interval or line counts, its line style
// and its colour.
#pragma once

#include <cstdint>
#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CRulerDlg : public FormDialog {
public:
    /// `pixelSize` in the program's unit, shown as the least interval.
    explicit CRulerDlg(double pixelSize);

    int m_type = -1;      ///< a RulerMode
    int m_position = -1;  ///< 0 through the centre, 1 along the edges
    std::string m_interval;
    std::string m_vertical;
    std::string m_horizontal;
    int m_line = -1;  ///< 0 solid, 1 dotted, 2 dashed
    std::uint32_t m_color = 0;

private:
    std::string m_pixelHint;
};

/// Opens the dialog over the ruler settings and stores them on OK. A ruler whose interval is
/// not above the pixel size is refused, and the dialog opens again.
void RunRulerDialog(class CKEDoc& doc);

}  // namespace kep
