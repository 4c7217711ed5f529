// The fields of an auto ball measurement, which repeats what a ball tool has found.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "devbase/util/constants.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/measure/circle_measure_step.h"

namespace kep {

class AutoBallStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// Major and Minor are listed only in the coordinate-measuring form.
    enum Result : std::size_t { kSize, kMajor, kMinor, kResultCount };

    /// What the first result can report. The coordinate-measuring form lists no radius.
    static std::span<const CircleSize> Sizes(bool cmmForm) {
        return cmmForm ? std::span<const CircleSize>{kSizesBesideRadius}
                       : std::span<const CircleSize>{kAllSizes};
    }
    std::size_t Choice() const { return State<std::size_t>(kChoiceState); }
    void SetChoice(std::size_t choice) { SetState(kChoiceState, choice); }
    std::optional<CircleSize> ChosenSize(bool cmmForm) const {
        const auto sizes = Sizes(cmmForm);
        return Choice() < sizes.size() ? std::optional{sizes[Choice()]} : std::nullopt;
    }

    double Diameter() const { return Item().m_dValue[0]; }
    double Major() const { return Item().m_dValue[1]; }
    double Minor() const { return Item().m_dValue[2]; }
    /// Of the circle as long as the outline that the tool traced.
    double OutlineDiameter() const { return Item().m_dValue[3]; }
    void SetOutlineLength(double length) { Edit().m_dValue[3] = length / kPi; }

    double SizeOf(CircleSize size) const {
        switch (size) {
        case CircleSize::Radius: return Diameter() / 2;
        case CircleSize::Perimeter: return kPi * Diameter();
        case CircleSize::PerimeterDiameter: return OutlineDiameter();
        default: return Diameter();
        }
    }

    /// Taken over from a single tool source: see ToolStep::FitState.
    void SetToolFit(int state) { SetState(kToolFitState, state); }

private:
    static constexpr int kChoiceState = 0;
    static constexpr int kToolFitState = 1;
    static constexpr std::array kAllSizes{CircleSize::Diameter, CircleSize::Radius,
                                          CircleSize::Perimeter, CircleSize::PerimeterDiameter};
    static constexpr std::array kSizesBesideRadius{CircleSize::Diameter, CircleSize::Perimeter,
                                                   CircleSize::PerimeterDiameter};
};

}  // namespace kep
