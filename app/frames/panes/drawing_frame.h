// A pane that is all toolbar: the tools for drawing and writing on the image.
#pragma once

#include "app/frames/panes/child_frame.h"

namespace kep {

class CToolBarFrame : public CChildFrame {
public:
    CToolBarFrame(CKEDoc& document, Pane pane);
};

/// The image's own frame offers them too.
MenuEntries DrawingBarEntries();

}  // namespace kep
