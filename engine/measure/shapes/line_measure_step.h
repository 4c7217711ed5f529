// The fields of a line measurement. It keeps the line as a Line step does, with the same settings:
// `LineOf` gives the line and `PointOf` its position in machine coordinates.
#pragma once

#include <cstddef>

#include "engine/features/fitted/line_step.h"

namespace kep {

class LineMeasureStep : public LineStep {
public:
    using LineStep::LineStep;

    enum Result : std::size_t {
        kAngleX,
        kAngleY,
        kAngleZ,
        kStraightness,
        kX,  ///< The position, in the step's frame.
        kY,
        kZ,
        kResultCount
    };
};

}  // namespace kep
