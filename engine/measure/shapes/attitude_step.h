// The fields of the measurements of a plane and of a line in space: a form error, and the angles
// with the axes. The shape itself is read with `PlaneOf` or `AxisOf`, in machine coordinates.
#pragma once

#include "engine/core/handlers/measure_feature.h"

#include <array>

namespace kep {

class AttitudeStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// A step that a text program has made has only the first.
    enum Result : std::size_t { kForm, kAngleX, kAngleY, kAngleZ, kResultCount };

    /// The flatness or the straightness: the largest distance of a point from the fit.
    double FormError() const { return Item().m_dValue[kForm]; }
    /// With X, Y and Z, in radians.
    std::array<double, 3> Angles() const {
        const auto& values = Item().m_dValue;
        return {values[kAngleX], values[kAngleY], values[kAngleZ]};
    }
    void SetAttitude(double formError, const std::array<double, 3>& angles) {
        Edit().m_dValue = {formError, angles[0], angles[1], angles[2]};
    }
};

class Line3DMeasureStep : public AttitudeStep {
public:
    using AttitudeStep::AttitudeStep;

    /// How far the farthest point lies from the step's position, their centroid.
    double Reach() const { return Item().m_dData; }
    void SetReach(double inches) { Edit().m_dData = inches; }
};

}  // namespace kep
