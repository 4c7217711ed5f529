// The fields of a 3D Line step. The line itself is read with `AxisOf`.
#pragma once

#include "engine/features/fitted/line_step.h"

namespace kep {

class Line3DStep : public StraightStep {
public:
    using StraightStep::StraightStep;

    void SetLine(const CD3Line& line) {
        line.SetD3Line(Edit());
        SetAnglesAndStraightness(line);
    }

    /// How far the farthest point lies from the step's position, their centroid.
    double Reach() const { return Item().m_dData; }
    void SetReach(double inches) { Edit().m_dData = inches; }
};

}  // namespace kep
