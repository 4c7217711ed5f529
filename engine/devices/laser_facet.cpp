#include "engine/devices/laser_facet.h"

#include "engine/devices/laser_settings.h"

namespace kep {

struct LaserFacet::State {
    LASER_STRUCT settings;
};

LaserFacet::LaserFacet() = default;

LASER_STRUCT& LaserFacet::GetLaser() {
    return m_state->settings;
}

const LASER_STRUCT& LaserFacet::GetLaser() const {
    return m_state->settings;
}

}  // namespace kep
