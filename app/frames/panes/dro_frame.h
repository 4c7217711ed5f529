// The frame of the position read-out, with its unit, coordinates, display and datum frame.
#pragma once

#include "app/frames/panes/child_frame.h"

class QComboBox;

namespace kep {

class CDroFrame : public CChildFrame {
public:
    CDroFrame(CKEDoc& document, Pane pane);

    void Refresh() override;
    /// The machine's own system, then the program's frames, with the active one selected.
    void FillFrameList();

private:
    void OnSwitchUnit();
    void OnSwitchCoordinate();
    void OnSwitchDisplay();
    QWidget* MakeFrameSelector();

    QComboBox* m_frameSelector = nullptr;
};

}  // namespace kep
