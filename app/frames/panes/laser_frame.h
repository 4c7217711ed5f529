// The frame of the laser scans, whose bar carries the laser commands of the document and the view.
#pragma once

#include "app/frames/panes/child_frame.h"

namespace kep {

class CLaserFrame : public CChildFrame {
public:
    CLaserFrame(CKEDoc& document, Pane pane);
};

}  // namespace kep
