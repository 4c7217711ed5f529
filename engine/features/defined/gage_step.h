// The fields of a GageBall or a Gage Diameter step.
#pragma once

#include "engine/features/outline/feature_step.h"

namespace kep {

/// Two crossing lines leave four sectors. The gauge goes into the one that puts it farthest out.
enum class GageDirection { PlusX = 0, PlusY = 1, MinusX = 2, MinusY = 3 };

class GageStep : public FeatureStep {
public:
    using FeatureStep::FeatureStep;

    double Diameter() const { return Item().m_dData; }
    void SetDiameter(double inches) { Edit().m_dData = inches; }

    GageDirection Direction() const {
        return std::min(State<GageDirection>(kDirectionState), GageDirection::MinusY);
    }
    void SetDirection(GageDirection direction) { SetState(kDirectionState, direction); }
    /// As the operator chose it, which may be the Math entry beyond the four sectors.
    int StoredDirection() const { return State(kDirectionState); }

private:
    static constexpr int kDirectionState = 1;
};

}  // namespace kep
