/*
 * Answers both of CVMap's line-grid calls through NotBuilt, naming the feature, and computes
 * nothing from their arguments.
 */
#include "engine/devices/probe_facet.h"
#include "engine/devices/video_map.h"
#include "platform/not_built.h"

namespace kep {

bool CVMap::FindMapGridInView() {
    return NotBuilt("distortion calibration from a line grid");
}

bool CVMap::ProcessGridNode(int, int, int, int, int, double&, double&) {
    return NotBuilt("distortion calibration from a line grid");
}

}  // namespace kep
