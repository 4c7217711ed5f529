// The frame of the statistics view, whose bar switches the collection on and keeps it in files.
#pragma once

#include "app/frames/panes/child_frame.h"

namespace kep {

class CStatFrame : public CChildFrame {
public:
    CStatFrame(CKEDoc& document, Pane pane);
};

}  // namespace kep
