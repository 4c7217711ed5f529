// The map that evens out the lighting over the image.
#pragma once

#include <filesystem>

#include "engine/core/facet.h"

namespace kep {

class CLightMap;

class LightMapFacet : public Facet<LightMapFacet> {
public:
    LightMapFacet();

    CLightMap& GetLightMap();

protected:
    /// A map that has been generated since the engine was made is kept instead.
    bool OpenLightMap(const std::filesystem::path& file);
    bool SaveLightMap(const std::filesystem::path& file);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
