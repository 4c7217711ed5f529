// What the measurements of a plane and of a line in space share: a form error and three angles.
#pragma once

#include "engine/measure/measure_bases.h"
#include "engine/measure/shapes/attitude_step.h"

namespace kep {

class CAttitudeMeasureFeature : public CDimensionBaseFeature {
public:
    CAttitudeMeasureFeature(CEngine& engine, const MeasureKind& kind, EngineText formTitle)
        : CDimensionBaseFeature(engine, kind), m_formTitle(formTitle) {}

protected:
    static Readings ReadingsOf(const AttitudeStep& step) {
        const auto [x, y, z] = step.Angles();
        return {step.FormError(), x, y, z};
    }

private:
    std::vector<ResultRow> ResultRows(const CItem&, Origin) const override {
        const std::string angle = GetTextEntry(EngineText::Angle);
        return {{GetTextEntry(m_formTitle), ResultUnit::Length, ResultType::Zone},
                {"X " + angle, ResultUnit::Angle},
                {"Y " + angle, ResultUnit::Angle},
                {"Z " + angle, ResultUnit::Angle}};
    }

    EngineText m_formTitle;
};

}  // namespace kep
