// The pixel size typed in by hand, and the conversion of a drawing that is imported: a plain form
// whose openers fill it and read it back. The mode says which of its parts are shown.
#pragma once

#include <string>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CPixelSizeDlg : public FormDialog {
public:
    enum class Mode { PixelSize = 0, Scaled = 2, ImportDrawing = 3 };

    /// `offersUnit`: an imported drawing gives its lengths in a unit of the operator's choosing.
    explicit CPixelSizeDlg(Mode mode, bool offersUnit = true);

    /// In the present length unit, as typed.
    std::string m_newX, m_newY;
    std::string m_oldX, m_oldY;
    /// Handed to the camera; never shown.
    std::string m_imageWidth, m_imageHeight;
    std::string m_scaling = "1";
    int m_conversion = 0;  ///< 0 automatic, 1 manual.
    int m_unit = 0;        ///< of the drawing: inches, millimetres, mils, micrometres
    int m_sorting = 0;     ///< 0 none, 1 by group
    bool m_circleOnly = false;
    std::string m_secondScaling = "1.000";

private:
    Mode m_mode;
};

}  // namespace kep
