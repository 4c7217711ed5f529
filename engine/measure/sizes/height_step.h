// The fields of a height measurement.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

class HeightStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// Of a point buffer, that of the point which meets the tolerance worst.
    double Height() const { return Item().m_dValue[0]; }
    void SetHeight(double inches) { Edit().m_dValue[0] = inches; }
};

}  // namespace kep
