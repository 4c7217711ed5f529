// What the measurements of round features share: their results, the choice of size, the figure.
#pragma once

#include "engine/measure/circle_measure_step.h"
#include "engine/measure/measure_bases.h"

#include <functional>
#include <optional>

namespace kep {

class CTool;

std::string TitleOf(CircleSize size);

/// A ball that a ball tool found is measured as a circle.
constexpr MeasureKind BallKind(StepKind kind, NameSlot slot) {
    return {.kind = kind,
            .slot = slot,
            .title = EngineText::Diameter,
            .gives = {KindBit::Point, KindBit::Circle, KindBit::TrueFalse},
            .inFrame = true,
            .ownFit = true,
            .marksFitted = true,
            .waitsForSources = true};
}
/// The one ball tool step of a ball measurement.
MeasurePickRule PickOneBall(const Picks& picks);

/// Round the closed outline through a tool's edge points, in their order, in x and y. None for a
/// missing tool or fewer than two points.
std::optional<double> OutlineLength(const CTool* tool);

class CRoundMeasureFeature : public CDimensionBaseFeature {
public:
    using CDimensionBaseFeature::CDimensionBaseFeature;

    /// The circle, dimensioned by its diameter or its radius.
    void Draw(CItem& item) override;

protected:
    std::optional<std::string> MainTitle(const CItem& item) const override;
    std::string Detail(const CItem& item) const override;
    /// The last step's size is taken as the size it reported, for its choice counts in the list of
    /// the form it was taught in.
    void InheritSettings(CItem& item) override;

    /// All six, the first under the step's title.
    static std::vector<ResultRow> AllRows(const CItem& item);
    /// Of the circle that the step holds, with its centre as it is to be reported. None for a
    /// choice that names no size.
    std::optional<Readings> ReadingsOf(CItem& item, const CDPoint& centre) const;
    /// Calls `fit`, which stores the shape in the step. Touches of a probe are first moved onto the
    /// surface, by way of a provisional fit.
    bool FitCompensated(CItem& item, KindBit shape, const std::function<bool()>& fit) const;
};

}  // namespace kep
