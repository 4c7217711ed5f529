/*
 * Turns a kind of frame into a new object of its class, which the caller then owns. The classes
 * all take the same document and pane, so a case differs from the next only in the class it names.
 */
#include "app/frames/panes/frame_table.h"

#include "app/frames/panes/drawing_frame.h"
#include "app/frames/panes/dro_frame.h"
#include "app/frames/panes/graph_frame.h"
#include "app/frames/panes/laser_frame.h"
#include "app/frames/panes/measure_frame.h"
#include "app/frames/panes/program_frame.h"
#include "app/frames/panes/stat_frame.h"
#include "app/imageview/image_frame.h"
#include "app/toolpanels/tool_frame.h"

namespace kep {

std::unique_ptr<CChildFrame> MakeFrame(FrameKind kind, CKEDoc& document, Pane pane) {
    switch (kind) {
    case FrameKind::Graph: return std::make_unique<CGraphFrame>(document, pane);
    case FrameKind::Image: return std::make_unique<CImageFrame>(document, pane);
    case FrameKind::Dro: return std::make_unique<CDroFrame>(document, pane);
    case FrameKind::Program: return std::make_unique<CProgramFrame>(document, pane);
    case FrameKind::Measure: return std::make_unique<CKEFrame>(document, pane);
    case FrameKind::ToolBar: return std::make_unique<CToolBarFrame>(document, pane);
    case FrameKind::Tool: return std::make_unique<CToolFrame>(document, pane);
    case FrameKind::Laser: return std::make_unique<CLaserFrame>(document, pane);
    case FrameKind::Stat: return std::make_unique<CStatFrame>(document, pane);
    // A kind without a case of its own gets the plain frame, which hosts a view but has no bars. A
    // new kind left out above would therefore appear without its toolbar, and raise no error.
    default: return std::make_unique<CChildFrame>(document, pane);
    }
}

}  // namespace kep
