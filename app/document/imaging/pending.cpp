/*
 * Answers every request for a processing chain with NotBuilt's result, leaving the image
 * untouched.
 */
#include "platform/not_built.h"
#include "support/picture/lead_image.h"

namespace kep {

bool RunProcessingChain(CLeadImage&, int) {
    return NotBuilt("image processing chains");
}

}  // namespace kep
