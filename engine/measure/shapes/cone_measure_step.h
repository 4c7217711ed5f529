// The fields of a cone measurement. `AxisOf` gives its axis, and `PointOf` its apex, in machine
// coordinates.
#pragma once

#include <cstddef>

#include "engine/core/handlers/measure_feature.h"

namespace kep {

class ConeMeasureStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    enum Result : std::size_t {
        kAngle,  ///< At the apex, in full.
        kApexX,
        kApexY,
        kApexZ,
        kAxisAngleX,
        kAxisAngleY,
        kAxisAngleZ,
        kResultCount
    };

    double Angle() const { return Item().m_dValue[0]; }

    /// How far the farthest point lies from the apex.
    double Reach() const { return Item().m_dData; }
    void SetReach(double inches) { Edit().m_dData = inches; }
};

}  // namespace kep
