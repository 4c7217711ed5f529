// The outline of the form, orientation and runout tolerances: one zone result, measured from the
// points or the stored form of the steps picked, and judged against its plus tolerance alone.
//
// A kind says what may be picked and how the zone is found:
//
//     std::optional<double> CConcentricityMeasureFeature::MeasureZone(CItem& item, bool) {
//         if (item.m_arrName.size() < 2)
//             return std::nullopt;
//         const CDPoint apart = PointOf(*Source(item, 0)) - PointOf(*Source(item, 1));
//         return 2 * std::hypot(apart.x, apart.y);
//     }
#pragma once

#include "engine/geometry/line.h"
#include "engine/measure/measure_bases.h"

#include <optional>
#include <span>
#include <vector>

namespace kep {

/// What the form kinds have in common. A step in a frame measures about that frame.
constexpr MeasureKind FormKind(StepKind kind, NameSlot slot, bool inFrame = false,
                               DecidedBy decidedBy = DecidedBy::FirstShown) {
    return {.kind = kind,
            .slot = slot,
            .gives = {KindBit::TrueFalse},
            .creation = Creation::Named,
            .decidedBy = decidedBy,
            .inFrame = inFrame};
}

class CFormOutline : public CToleranceBaseFeature {
public:
    using CToleranceBaseFeature::CToleranceBaseFeature;

protected:
    /// The zone, before the result's correction. None when it cannot be measured; the kind has
    /// told the operator why, if asked to.
    virtual std::optional<double> MeasureZone(CItem& item, bool showMessages) = 0;

    /// "Fail to calculate Measure Straightness", if wanted.
    std::nullopt_t CannotCalculate(bool showMessages) const;
    /// The points of `of`, noted as the step's point count. None, after the message, when there
    /// are fewer than `fewest`.
    std::optional<std::vector<CDPoint>> CountedPoints(CItem& item, const CItem& of,
                                                      std::size_t fewest, bool showMessages) const;
    /// The line through the origin of the step's frame along `direction`, given in that frame,
    /// in machine coordinates.
    CDLine AxisInFrame(const CItem& item, const CDPoint& direction) const;
    /// A position in the step's frame, in machine coordinates.
    CDPoint FromOwnFrame(const CItem& item, CDPoint position) const;

private:
    std::vector<ResultRow> ResultRows(const CItem& item, Origin origin) const override;
    std::optional<Readings> Measure(CItem& item, bool showMessages) override;
};

/// The width of the band of signed distances from `line`. Points either side of it widen the
/// band: they do not fold onto one side.
double ZoneAbout(const CDLine& line, std::span<const CDPoint> points);

}  // namespace kep
