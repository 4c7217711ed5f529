#include "engine/devices/laser_facet.h"
#include "engine/devices/probe_facet.h"
#include "engine/devices/video_map.h"
#include "platform/not_built.h"

namespace kep {

bool LaserFacet::DoLineScan(CFeature&, LASER_STRUCT&) {
    return NotBuilt("laser line scan");
}

CLaserLine* LaserFacet::GetLaserLine(int) {
    NotBuilt("laser lines");
    return nullptr;
}

void LaserFacet::ClearLaserLines() {
    NotBuilt("laser lines");
}

bool LaserFacet::MapLaserData(int, std::span<double>) {
    return NotBuilt("laser height map");
}

bool LaserFacet::InitLaserArea(int, const std::filesystem::path&) {
    return NotBuilt("laser area");
}

bool CVMap::FindMapGridInView() {
    return NotBuilt("distortion calibration from a line grid");
}

bool CVMap::ProcessGridNode(int, int, int, int, int, double&, double&) {
    return NotBuilt("distortion calibration from a line grid");
}

void LaserFacet::ClearCount(int) {
    NotBuilt("count groups");
}

int LaserFacet::GetLaserLineTotal() const {
    NotBuilt("laser lines");
    return 0;
}

}  // namespace kep
