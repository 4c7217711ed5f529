#include "platform/not_built.h"
#include "support/picture/lead_image.h"

namespace kep {

bool RunProcessingChain(CLeadImage&, int) {
    return NotBuilt("image processing chains");
}

void DrawScaleBar(CLeadImage&) {
    NotBuilt("the scale bar in saved pictures");
}

}  // namespace kep
