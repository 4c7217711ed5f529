// The dialog of a position typed in the display unit: where to move the stage, or the offset or
// shift that a step applies. The opener fills the texts and reads them back.
#pragma once

#include <string>
#include <vector>

#include "app/ui/dialogs/step_dialog.h"
#include "engine/core/control.h"

namespace kep {

enum class MoveToMode {
    Absolute = 0,
    Relative = 1,
    Offset = 2,  ///< of a step, which may be typed as radius and angle
    Translate = 3,
    Position = 4,  ///< a taught point
};

class CMoveToDlg : public CStepDialog {
public:
    explicit CMoveToDlg(MoveToMode mode);

    /// X and Y, or R and A while polar. Z is a length too; A is in degrees.
    std::string m_x, m_y, m_z = "0", m_a;
    int m_frame = -1;
    bool m_fromToolCenter = false;
    bool m_addPoint = false;
    /// As it opens. After OK the first two texts are Cartesian whatever the operator chose.
    CoordinateMode m_coordinates = CoordinateMode::Cartesian;
    /// Of the texts that the dialog writes when it converts between the two.
    int m_digits = 4;

private:
    void OnInit() override;
    bool OnApply() override;
    /// Rewrites the first two texts into the coordinates that are chosen now.
    void ConvertCoordinates();
    bool IsPolar() const { return m_shown == CoordinateMode::Polar; }
    int Axes() const;

    MoveToMode m_mode;
    std::vector<std::string> m_frameNames;
    /// What the first two texts hold.
    CoordinateMode m_shown = CoordinateMode::Cartesian;
};

}  // namespace kep
