// The dialogs of the steps that combine points, set a datum's direction or choose the axes of a
// zero: each edits a few of the step's states.
#pragma once

#include <vector>

#include "app/ui/dialogs/step_dialog.h"

namespace kep {

/// How a Point step combines several points, and along which axis of which frame an extreme lies.
class CPointDlg : public CStepDialog {
public:
    CPointDlg();

    /// PointCombination, ExtremeEnd and ExtremeAxis by number.
    int m_type = -1;
    int m_frame = -1;
    int m_axis = -1;
    int m_extreme = -1;
    bool m_move = false;

private:
    void OnInit() override;
    bool TakesExtreme() const;

    std::vector<std::string> m_frameNames;
};

/// Which axis the direction of a Frame step becomes, and which way it points.
class CFrameDlg : public FormDialog {
public:
    CFrameDlg();

    int m_axis = 0;       ///< FrameAxis X or Y
    int m_direction = 0;  ///< 0 along, 1 reversed
};

/// The axes along which a Zero step moves the origin. At least one stays chosen.
class CShiftDlg : public CStepDialog {
public:
    CShiftDlg();

    bool m_shiftX = false;
    bool m_shiftY = false;
    bool m_shiftZ = false;
};

}  // namespace kep
