// The frame of the laser scans, whose bar carries the laser commands of the document and the view.
// Closing it only hides it and brings the image screen back.
#pragma once

#include "app/frames/panes/child_frame.h"

namespace kep {

class CLaserFrame : public CChildFrame {
public:
    CLaserFrame(CKEDoc& document, Pane pane);

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace kep
