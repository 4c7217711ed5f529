// The fields of an area measurement.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

/// The area itself, or a size of the circle that has the same area.
enum class AreaOutput { Area = 0, Diameter = 1, Perimeter = 2 };

class AreaStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    AreaOutput Output() const { return State<AreaOutput>(kOutputState); }
    void SetOutput(AreaOutput output) { SetState(kOutputState, output); }

    /// What `Output` asks for, before the result's adjustment.
    double Value() const { return Item().m_dValue[0]; }
    void SetValue(double value) { Edit().m_dValue[0] = value; }

private:
    static constexpr int kOutputState = 0;
};

}  // namespace kep
