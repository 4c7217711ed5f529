// The fields of an angle measurement.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

/// What the sources are. The first four give the step a point, which later steps can use.
enum class AngleCase {
    ThreePoints = 0,  ///< The second is the vertex.
    FourPoints = 1,   ///< Two lines, each through two points.
    TwoLines = 2,
    FittedLine = 3,  ///< Through five points or more, against the frame's first axis.
    TwoAxes = 4,
    AxisPlane = 5,
    TwoPlanes = 6,
    OneFeature = 7,  ///< The tilt of a plane, or the orientation of an ellipse.
};

/// Which angle is reported for the acute angle A. Any later number reports the angle as it was
/// found, acute or not.
enum class AngleMode {
    Acute = 0,
    FullTurnLess = 1,  ///< 360 - A
    HalfTurnLess = 2,  ///< 180 - A
    HalfTurnPlus = 3,  ///< 180 + A
    QuarterLess = 4,   ///< 90 - A
    QuarterPlus = 5,   ///< 90 + A
};

class AngleStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    AngleCase Case() const { return State<AngleCase>(kCaseState); }
    void SetCase(AngleCase sources) { SetState(kCaseState, sources); }

    AngleMode Mode() const { return State<AngleMode>(kModeState); }
    void SetMode(AngleMode mode) { SetState(kModeState, mode); }

    /// In radians, before the mode is applied.
    double Angle() const { return Item().m_dValue[0]; }
    void SetAngle(double radians) { Edit().m_dValue[0] = radians; }

private:
    static constexpr int kModeState = 0;
    static constexpr int kCaseState = 2;
};

}  // namespace kep
