// The box around a program's figures, by which the graphics views are scaled.
#pragma once

#include "devbase/motion/axis_config.h"

namespace kep {

class CDraw0;

/// It starts as the origin alone.
struct Extent {
    StagePosition min{};
    StagePosition max{};

    /// Points, lines, distances, circles and spheres count; no other figure does.
    void Include(const CDraw0& figure);
};

}  // namespace kep
