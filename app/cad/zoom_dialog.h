// The zoom of the drawing laid over the camera picture, set with a slider and applied to the view
// as it moves.
#pragma once

#include <functional>

#include "app/ui/form/form_dialog.h"

namespace kep {

class CZoomDlg : public FormDialog {
public:
    /// `apply` takes each new zoom while the slider moves.
    explicit CZoomDlg(std::function<void(double)> apply);

    /// The zoom that the last slider movement set, kept for the program's life; 0 until then.
    static double Factor();

private:
    void Moved();

    std::function<void(double)> m_apply;
    int m_position = 0;
};

}  // namespace kep
