// The frame of the part graphics. Its toolbar appears when the graphics fill the window, and on the
// probe page, where it also chooses the probe and the tip.
#pragma once

#include "app/frames/panes/child_frame.h"

class QComboBox;

namespace kep {

class CGraphFrame : public CChildFrame {
public:
    CGraphFrame(CKEDoc& document, Pane pane);

    void Refresh() override;
    void FillProbeList();

private:
    QWidget* MakeProbeSelector();
    QWidget* MakeTipSelector();

    QComboBox* m_probeSelector = nullptr;
    QComboBox* m_tipSelector = nullptr;
    CommandBar* m_bar = nullptr;
};

}  // namespace kep
