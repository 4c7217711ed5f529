// The fields of a cylinder measurement. `AxisOf` gives its axis, and `PointOf` the axis point of
// the fit, in machine coordinates.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/handlers/measure_feature.h"

namespace kep {

class CylinderMeasureStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// The angles are listed only in the coordinate-measuring form.
    enum Result : std::size_t { kDiameter, kAngleX, kAngleY, kAngleZ, kResultCount };

    double Diameter() const { return Item().m_dValue[0]; }
    /// Of the axis with the machine axes.
    std::array<double, 3> Angles() const {
        const auto& values = Item().m_dValue;
        return {values[1], values[2], values[3]};
    }
    void SetSize(double diameter, const std::array<double, 3>& angles) {
        Edit().m_dValue = {diameter, angles[0], angles[1], angles[2]};
    }

    /// How far the farthest point lies from the axis point.
    double Reach() const { return Item().m_dData; }
    void SetReach(double inches) { Edit().m_dData = inches; }
};

}  // namespace kep
