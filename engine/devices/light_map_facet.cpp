/*
 * Holds the engine's one lighting map and ties it to its file, asking the map's own IfChanged
 * before a load may replace the gains.
 */
#include "engine/devices/light_map_facet.h"

#include "engine/devices/light_map.h"

namespace kep {

struct LightMapFacet::State {
    CLightMap map;
};

LightMapFacet::LightMapFacet() = default;

CLightMap& LightMapFacet::GetLightMap() {
    return m_state->map;
}

bool LightMapFacet::OpenLightMap(const std::filesystem::path& file) {
    return !m_state->map.IfChanged() && m_state->map.Open(file);
}

bool LightMapFacet::SaveLightMap(const std::filesystem::path& file) {
    return m_state->map.Save(file);
}

}  // namespace kep
