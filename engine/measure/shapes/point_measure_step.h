// The fields of a point measurement. `PointOf` gives its position in machine coordinates.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

/// A run judges X by its `m_dBaseNominal`, so whoever sets a nominal outside the dialog sets both.
class PointMeasureStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    enum Result : std::size_t { kX, kY, kZ, kResultCount };

    /// In the step's frame.
    CDPoint Coordinates() const {
        const auto& values = Item().m_dValue;
        return {values[kX], values[kY], values[kZ]};
    }
    void SetCoordinates(const CDPoint& at) {
        Edit().m_dValue = {at.x, at.y, at.z, Item().m_dValue[3]};
    }
};

}  // namespace kep
