// The fields of the measurements whose value comes from elsewhere: Size takes that of a Math step,
// and Input the operator's.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

class ValueStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// In inches or radians, before the result's adjustment.
    double Value() const { return Item().m_dValue[0]; }
    void SetValue(double value) { Edit().m_dValue[0] = value; }

    ResultUnit Unit() const {
        const auto& results = Item().m_arrResult;
        return results.empty() ? ResultUnit::Length : results.front().m_wUnit;
    }
};

class InputMeasureStep : public ValueStep {
public:
    using ValueStep::ValueStep;

    /// Whether the tolerance is set up as a zone rather than as plus and minus.
    bool HasZone() const { return Light<bool>(kZoneLight); }
    void SetHasZone(bool zone) { SetLight(kZoneLight, zone); }

private:
    static constexpr int kZoneLight = 3;
};

}  // namespace kep
