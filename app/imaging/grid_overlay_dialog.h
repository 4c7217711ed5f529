// Moves the annotation that the operator picked, copies it once, or copies it over a grid, by
// offsets typed in the program's length unit.
#pragma once

#include <string>

#include "app/imageview/annotation_edit.h"
#include "app/ui/form/form_dialog.h"

namespace kep {

class CGridOverlayDlg : public FormDialog {
public:
    /// `unitFactor` turns inches into the program's unit; the pixel sizes are in inches.
    CGridOverlayDlg(bool pickedIsLine, double unitFactor, double pixelSizeX, double pixelSizeY);

    /// What was chosen, with the offsets in whole pixels: the value typed over the pixel size and
    /// the unit factor, truncated, and 0 without a calibrated pixel size.
    AnnotationEdit GetEdit() const;

    int m_type = 0;  ///< 0 move, 1 duplicate, 2 grid
    std::string m_columns{"1"};
    std::string m_rows{"1"};
    std::string m_offsetX{"0"};
    std::string m_offsetY{"0"};
    int m_lineMode = 0;  ///< 0 along X and Y, 1 parallel to the line

private:
    bool ShowsLineChoice() const;
    bool IsParallel() const;

    bool m_pickedIsLine;
    double m_unitFactor;
    double m_pixelSizeX;
    double m_pixelSizeY;
};

}  // namespace kep
