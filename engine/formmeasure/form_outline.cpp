/*
 * Carries a form tolerance from the kind's `MeasureZone` to its single zone result. `Measure`
 * calls the kind, stores the zone in the step and returns the same number as the reading. The
 * remaining functions help a kind to gather its points, report a failure and build axes in the
 * step's frame.
 */
#include "engine/formmeasure/form_outline.h"

#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/measure/spread.h"

namespace kep {

std::vector<ResultRow> CFormOutline::ResultRows(const CItem& item, Origin origin) const {
    return {{.title = item.m_strTitle,
             .type = ResultType::Zone,
             .start = origin == Origin::Taught ? ResultStart::Template : ResultStart::NoTemplate}};
}

std::optional<Readings> CFormOutline::Measure(CItem& item, bool showMessages) {
    const auto zone = MeasureZone(item, showMessages);
    // A failure leaves the zone of the last successful calculation in the step.
    if (!zone)
        return std::nullopt;
    FormStep{item}.SetZone(*zone);
    return Readings{*zone};
}

// Returns `nullopt` so that a kind can report and give up in one return statement.
std::nullopt_t CFormOutline::CannotCalculate(bool showMessages) const {
    if (showMessages)
        EngineMessageBox(GetTextEntry(EngineText::CalculationFailed) + GetItemName());
    return std::nullopt;
}

std::optional<std::vector<CDPoint>> CFormOutline::CountedPoints(CItem& item, const CItem& of,
                                                                std::size_t fewest,
                                                                bool showMessages) const {
    auto points = GatherPoints(of);
    if (points.size() < fewest) {
        CannotCalculate(showMessages);
        return std::nullopt;
    }
    // Noted only once there are enough points; a refusal leaves the earlier count.
    MeasureStep{item}.SetPointCount(points.size());
    return points;
}

CDPoint CFormOutline::FromOwnFrame(const CItem& item, CDPoint position) const {
    Engine().GetReverseFrame(item.m_strRefName, position);
    return position;
}

CDLine CFormOutline::AxisInFrame(const CItem& item, const CDPoint& direction) const {
    CDLine axis;
    // A direction that has no extent in XY once turned into machine coordinates gives no line, and
    // the caller gets a default one.
    if (!axis.Fit(FromOwnFrame(item, {}), FromOwnFrame(item, direction), ProjectionPlane::XY))
        return {};
    return axis;
}

// Signed distances of -0.002 and 0.003 give 0.005, not 0.003.
double ZoneAbout(const CDLine& line, std::span<const CDPoint> points) {
    Spread distances;
    for (const CDPoint& point : points)
        distances.Add(line.SignedDistance(point));
    return distances.Range();
}

}  // namespace kep
