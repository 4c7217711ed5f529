// The fields of a length measurement: a path through its sources' positions, or an arc.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

/// What the step's one result reports. The distances along the axes are summed segment by segment.
enum class LengthValue { Path = 0, X = 1, Y = 2, Z = 3 };

class LengthStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    LengthValue Choice() const { return State<LengthValue>(kChoiceState); }
    void SetChoice(LengthValue value) { SetState(kChoiceState, value); }

    double Value(LengthValue value) const {
        return Item().m_dValue[static_cast<std::size_t>(value)];
    }
    void SetValues(double path, double x, double y, double z) { Edit().m_dValue = {path, x, y, z}; }

    /// The first source is a circle, and the step measures the arc between the other two.
    bool FollowsArc() const { return Item().m_wLight[kArcLight] != 0; }
    void SetFollowsArc(bool arc) { Edit().m_wLight[kArcLight] = arc ? 1 : 0; }

private:
    static constexpr int kChoiceState = 0;
    static constexpr std::size_t kArcLight = 0;
};

}  // namespace kep
