// The fields of an ellipse measurement. `PointOf` gives its centre in machine coordinates.
#pragma once

#include <numbers>

#include "engine/core/handlers/measure_feature.h"

namespace kep {

/// What the step's one result reports.
enum class EllipseValue { Major = 0, Minor = 1, Perimeter = 2, Area = 3 };

class EllipseMeasureStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    EllipseValue Choice() const { return State<EllipseValue>(kChoiceState); }
    void SetChoice(EllipseValue value) { SetState(kChoiceState, value); }

    /// The axes in full.
    double Major() const { return Item().m_dValue[0]; }
    double Minor() const { return Item().m_dValue[1]; }
    /// Of the major axis, from x towards y on the stage, 0 to pi.
    double Angle() const { return Item().m_dValue[2]; }
    double Area() const { return Item().m_dValue[3]; }
    void SetEllipse(double major, double minor, double angle) {
        Edit().m_dValue = {major, minor, angle, std::numbers::pi * major * minor / 4};
    }

    /// Taken over from a single tool source: see ToolStep::FitState.
    void SetToolFit(int state) { SetState(kToolFitState, state); }

private:
    static constexpr int kChoiceState = 0;
    static constexpr int kToolFitState = 1;
};

}  // namespace kep
