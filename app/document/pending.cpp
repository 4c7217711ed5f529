/*
 * Stands for drawing on the video overlay surface: both functions ignore their arguments and only
 * call NotBuilt.
 */
#include "app/document/commands/cad_commands.h"
#include "platform/not_built.h"

namespace kep {

void DrawOverlaySurfaceGraphics(CKEDoc&, const CDrawList*) {
    NotBuilt("drawings on the video overlay surface");
}

void SetOverlaySurfaceLayer(int, bool) {
    NotBuilt("drawings on the video overlay surface");
}

}  // namespace kep
