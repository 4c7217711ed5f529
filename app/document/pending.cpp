#include "app/document/commands/cad_commands.h"
#include "app/document/document.h"
#include "app/document/session_files.h"
#include "platform/not_built.h"

namespace kep {

void OpenImageProcess(CKEDoc&) {
    NotBuilt("image processing chains");
}

bool SaveImageProcess(CKEDoc&) {
    return NotBuilt("image processing chains");
}

void DrawOverlaySurfaceGraphics(CKEDoc&, const CDrawList*) {
    NotBuilt("drawings on the video overlay surface");
}

void SetOverlaySurfaceLayer(int, bool) {
    NotBuilt("drawings on the video overlay surface");
}

}  // namespace kep
