// The fields of a circle measurement, flat or in space.
#pragma once

#include "devbase/util/constants.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/tools/finders/tool_types.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace kep {

/// What the first result reports.
enum class CircleSize {
    Diameter,
    Radius,
    Perimeter,
    PerimeterDiameter,  ///< Of the circle that is as long as the outline through the edge points.
};

class CircleMeasureStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// A step has the first of these results, or all.
    enum Result : std::size_t { kSize, kRadius, kCircularity, kX, kY, kZ, kResultCount };

    bool HasAllResults() const {
        const bool lacksCircularity = Item().m_wKind == StepKind::MeasureSphere;
        return Item().m_arrResult.size() + lacksCircularity >= kResultCount;
    }

    /// What the operator can choose from. Where the radius is listed as a result of its own, which
    /// takes the coordinate-measuring form, it is not offered again.
    std::span<const CircleSize> Sizes(bool cmmForm) const {
        if (cmmForm && HasAllResults())
            return kSizesBesideRadius;
        return kAllSizes;
    }
    /// The position in `Sizes`.
    std::size_t Choice() const { return State<std::size_t>(kChoiceState); }
    void SetChoice(std::size_t choice) { SetState(kChoiceState, choice); }
    std::optional<CircleSize> ChosenSize(bool cmmForm) const {
        const auto sizes = Sizes(cmmForm);
        return Choice() < sizes.size() ? std::optional{sizes[Choice()]} : std::nullopt;
    }
    /// The size must be on offer.
    void ChooseSize(CircleSize size, bool cmmForm) {
        const auto sizes = Sizes(cmmForm);
        SetState(kChoiceState, std::ranges::find(sizes, size) - sizes.begin());
    }

    /// For a flat circle through several sources.
    CircleFit Fit() const { return State<CircleFit>(kFitState); }
    void SetFit(CircleFit fit) { SetState(kFitState, fit); }

    double Diameter() const { return Item().m_dValue[0]; }
    double Circularity() const { return Item().m_dValue[1]; }
    double SizeOf(CircleSize size) const {
        switch (size) {
        case CircleSize::Radius: return Diameter() / 2;
        case CircleSize::Perimeter: return Item().m_dValue[2];
        case CircleSize::PerimeterDiameter: return Item().m_dValue[3];
        default: return Diameter();
        }
    }

    /// The centre is in machine coordinates. The outline is taken to be the circle itself.
    void SetCircle(const CDPoint& centre, double diameter, double circularity) {
        Edit().m_dPoint = {centre.x, centre.y, centre.z, Item().m_dPoint[3]};
        Edit().m_dValue = {diameter, circularity, kPi * diameter, diameter};
    }
    void SetOutlineLength(double length) { Edit().m_dValue[3] = length / kPi; }

private:
    static constexpr int kChoiceState = 0;
    static constexpr int kFitState = 1;

    static constexpr std::array kAllSizes{CircleSize::Diameter, CircleSize::Radius,
                                          CircleSize::Perimeter, CircleSize::PerimeterDiameter};
    static constexpr std::array kSizesBesideRadius{CircleSize::Diameter, CircleSize::Perimeter,
                                                   CircleSize::PerimeterDiameter};
};

}  // namespace kep
