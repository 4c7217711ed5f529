// The jog pad in a small window of its own, beside whatever pane has the image. While it has the
// focus, the keys jog the stage as they do in the main window.
#pragma once

#include "app/frames/windows/tool_window.h"

namespace kep {

class CMoveStageDlg : public ToolWindow {
public:
    CMoveStageDlg();
};

}  // namespace kep
