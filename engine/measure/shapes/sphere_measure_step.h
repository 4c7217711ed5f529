// The fields of a sphere measurement. Its size is chosen as a circle's is, and its perimeter is
// that of a great circle.
#pragma once

#include "engine/measure/circle_measure_step.h"

namespace kep {

class SphereMeasureStep : public CircleMeasureStep {
public:
    using CircleMeasureStep::CircleMeasureStep;

    /// A step has the first of these results, or all.
    enum Result : std::size_t { kSize, kRadius, kX, kY, kZ, kResultCount };

    /// Where a circle keeps its circularity, a sphere keeps its radius.
    double Circularity() const = delete;
    double Radius() const { return Item().m_dValue[1]; }

    /// The centre is in machine coordinates.
    void SetSphere(const CDPoint& centre, double radius) { SetCircle(centre, 2 * radius, radius); }
};

}  // namespace kep
