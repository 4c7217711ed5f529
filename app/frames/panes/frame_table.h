// Which class each kind of frame is.
#pragma once

#include <memory>

#include "app/document/view_table.h"
#include "app/frames/panes/child_frame.h"

namespace kep {

std::unique_ptr<CChildFrame> MakeFrame(FrameKind kind, CKEDoc& document, Pane pane);

}  // namespace kep
