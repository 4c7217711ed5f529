// The frame of the program list: the buttons for its steps and, for a very long program, a bar
// that chooses which page of it is listed.
#pragma once

#include "app/frames/panes/child_frame.h"

class QSpinBox;

namespace kep {

inline constexpr int kLinesPerProgramPage = 30000;

class CProgramFrame : public CChildFrame {
public:
    CProgramFrame(CKEDoc& document, Pane pane);

    void Refresh() override;

private:
    CommandBar* m_bar = nullptr;
    QSpinBox* m_pageBar = nullptr;
};

}  // namespace kep
