/*
 * Converts a position step's point between stored inches and the figures on the page, either x and
 * y or radius and degrees. Load fixes the polar flag and the unit factor that the later
 * conversions use, so it comes first. Store turns typed figures back into the step, and Deviation
 * compares the two figures as they are currently shown.
 */
#include "app/measpages/plane_position.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/formmeasure/form_steps.h"
#include "engine/geometry/point.h"

namespace kep {
namespace {

/// Degrees are shown with pi taken as 3.1415926, and stored so.
constexpr double kShownPerRadian = 180.0 / 3.1415926;
constexpr double kStoredPerDegree = 3.1415926 / 180.0;

}  // namespace

void PlanePosition::Load(CEngine& engine, const CFeature& feature, const CItem& step, int digits,
                         std::array<int, 2> basicDigits) {
    polar = feature.GetFlag(step, ItemFlag::Polar);
    // Shown reads polar and factor, so both are set before the first conversion.
    factor = LengthFactor(engine);
    const CDPoint inForce = PositionStep{step}.BasicInForce();
    const auto basic = Shown(inForce.x, inForce.y);
    // A taught basic position is the measured one, which it matches to the list's decimals.
    for (int axis = 0; axis < 2; ++axis)
        nominal[axis].Show(basic[axis], basicDigits[axis],
                           ToleranceRow::ListedDigits(engine, basicDigits[axis]));
    ShowMeasured(engine, step, digits);
}

void PlanePosition::ShowMeasured(CEngine& engine, const CItem& step, int digits) {
    const CItem* source = step.m_arrName.empty() ? nullptr : engine.GetItem(step.m_arrName.front());
    if (!source) {
        // Without a source the texts are empty, and Deviation reads them as 0.
        measured = {};
        return;
    }
    CDPoint point;
    point.GetPoint(*source);
    point = InStepFrame(engine, step, point);
    const auto shown = Shown(point.x, point.y);
    for (int axis = 0; axis < 2; ++axis)
        measured[axis] = FixedText(shown[axis], digits);
}

std::array<double, 2> PlanePosition::Shown(double x, double y) const {
    if (!polar)
        return {x * factor, y * factor};
    // The point (3, 4) at factor 1 gives radius 5 and 53.13 degrees. The factor scales the radius
    // but not the angle.
    return {std::hypot(x, y) * factor, std::atan2(y, x) * kShownPerRadian};
}

void PlanePosition::Store(CItem& step) {
    if (!nominal[0].Edited() && !nominal[1].Edited())
        return;
    const double first = nominal[0].Number();
    const double second = nominal[1].Number();
    double x = first;
    double y = second;
    if (polar) {
        const double angle = second * kStoredPerDegree;
        // With factor 25.4, a typed radius of 50.8 at 90 degrees gives x near 0 and y 50.8, stored
        // below as 2 inches.
        x = first * std::cos(angle);
        y = first * std::sin(angle);
    }
    // A calculation starts from the taught copy, so both are written.
    PositionStep position{step};
    position.SetBasicInForce({x / factor, y / factor, 0});
    position.SetBasic({x / factor, y / factor, 0});
    for (TypedNumber& typed : nominal)
        typed.Keep();
    m_moved = true;
}

// Works from the rounded text, so the result agrees with the page: 1.2346 shown as 1.235 against a
// nominal of 1.2 gives 0.035.
double PlanePosition::Deviation(int axis) const {
    return std::atof(measured[axis].c_str()) - nominal[axis].Number();
}

}  // namespace kep
