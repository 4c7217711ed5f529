// Which view lives in which pane, and in what kind of frame.
#pragma once

#include <vector>

#include "app/document/view_class.h"
#include "app/frames/view_modes.h"

namespace kep {

class CSystemSettings;

/// What surrounds a view: nothing, or the bars of one of the child frames.
enum class FrameKind {
    Plain,    ///< CChildFrame
    Graph,    ///< CGraphFrame
    Image,    ///< CImageFrame
    Dro,      ///< CDroFrame
    Program,  ///< CProgramFrame
    Feature,  ///< CFeatureFrame
    Tool,     ///< CToolFrame
    Measure,  ///< CKEFrame
    ToolBar,  ///< CToolBarFrame
    Laser,    ///< CLaserFrame
    Stat,     ///< CStatFrame
    Show,     ///< CShowFrame
};

struct PaneTemplate {
    Pane pane;
    FrameKind frame;
    ViewClass view = nullptr;  ///< Without one the pane stays empty.
};

/// The panes of this model, in the order in which their views are made and then told of changes.
std::vector<PaneTemplate> PaneTemplates(const CSystemSettings& settings);

}  // namespace kep
