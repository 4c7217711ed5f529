#include "engine/devices/laser_facet.h"
#include "engine/devices/light_map_facet.h"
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

std::optional<double> ProbeFacet::GetActiveTipRadius() const {
    NotBuilt("probe rack");
    return std::nullopt;
}

bool ProbeFacet::CorrectProbePoints(const CItem&, KindBit) {
    return NotBuilt("compensating touches among other points");
}

void ProbeFacet::ClearProbePathList() {}

void ProbeFacet::AddProbePathList(std::span<const double>) {}

void ProbeFacet::SetTriggerPos(int, double) {}

bool ProbeFacet::CalculateProbePos() {
    return NotBuilt("touches latched by the trigger");
}

bool ProbeFacet::InitProbeRack() {
    return NotBuilt("probe rack");
}

bool CVMap::FindMap(MapCalibration) {
    return NotBuilt("distortion calibration");
}

bool LightMapFacet::OpenLightMap(const std::filesystem::path&) {
    return NotBuilt("reading the lighting map");
}

bool LightMapFacet::SaveLightMap(const std::filesystem::path&) {
    return NotBuilt("saving the lighting map");
}

void LaserFacet::ClearCount(int) {
    NotBuilt("count groups");
}

int LaserFacet::GetLaserLineTotal() const {
    NotBuilt("laser lines");
    return 0;
}

std::vector<std::string> ProbeFacet::GetProbeNames() const {
    NotBuilt("probe rack");
    return {};
}

std::vector<std::string> ProbeFacet::GetTipNames() const {
    NotBuilt("probe rack");
    return {};
}

int ProbeFacet::GetActiveProbeIndex() const {
    NotBuilt("probe rack");
    return -1;
}

int ProbeFacet::GetActiveTipIndex() const {
    NotBuilt("probe rack");
    return -1;
}

bool ProbeFacet::ChangeProbe(int) {
    return NotBuilt("probe rack");
}

bool ProbeFacet::ChangeTip(int) {
    return NotBuilt("probe rack");
}

int ProbeFacet::AddProbeCalPoint() {
    NotBuilt("probe calibration");
    return -1;
}

}  // namespace kep
