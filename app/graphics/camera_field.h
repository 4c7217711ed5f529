// How much of the part the camera sees, for the graphics that fit to it.
#pragma once

namespace kep {

class CEngine;

/// Half the width and height of the camera's field, in inches: from its image centre outwards at
/// the engine's pixel sizes.
struct HalfField {
    double x = 0;
    double y = 0;
};

HalfField HalfCameraField(const CEngine& engine);

}  // namespace kep
