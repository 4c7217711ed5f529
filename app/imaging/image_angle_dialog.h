// How far to turn a picture, clockwise, and whether it grows to keep its corners.
#pragma once

#include "app/ui/form/form_dialog.h"
#include "app/ui/language/ids.h"

namespace kep {

/// How far to turn a picture, clockwise.
class CImageAngleDlg : public FormDialog {
public:
    CImageAngleDlg() : FormDialog{CommandId::RotateImage} {
        SetLayout(Column{
            Form{Field("Angle", m_degrees).Unit("degrees").Digits(2).Spin(-360, 360)},
            Check("Enlarge to keep the corners", m_grow),
        });
    }

    double m_degrees = 0;
    bool m_grow = true;
};

}  // namespace kep
