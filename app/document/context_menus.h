// The pop-up menus of the views, by the number under which the engine's hook is asked for them.
#pragma once

#include "app/ui/commands/menus.h"
#include "platform/drawing/rect.h"

namespace kep {

enum class ContextMenu {
    Feature,
    Program,
    Graph,
    ResultList,
    Analysis,
    Image,
    Key,
    DrawText,
    Graph2D,
    Graph3D,
    Offline,
    Tool,
    MaxImage,
    Offline10,
    CadOverlay,
    /// The drawing's commands that the picture under it offers.
    CadOverlayOnImage,
    Dro,
    Compare,
    SecondFeature,
    Report,
    SecondImage,
    CompareLoad,
    ResultDefect,
    MatrixMap,
    Bestfit,
    ResultLaser,
    Teach,
    Modify,
};

MenuEntries ContextMenuEntries(ContextMenu menu);

/// Returns when the chosen command has run.
void ShowContextMenu(ContextMenu menu, Point screenPosition);

}  // namespace kep
