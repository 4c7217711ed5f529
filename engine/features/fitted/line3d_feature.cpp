/*
 * Fits a straight line in space to the points of a step's sources. Compute stores the line, its
 * straightness and its reach in the step; Draw takes the reach from there, and GetSetup writes the
 * line as three equations in a common parameter T.
 */
#include "engine/features/fitted/line3d_feature.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/features/fitted/line3d_step.h"
#include "engine/features/outline/figures.h"
#include "engine/geometry/line3d.h"

namespace kep {
namespace {

constexpr int kFewestPoints = 2;

/// "X = 1.000 - 0.500T"
std::string Equation(char axis, double origin, double direction, const CONTROL_STRUCT& control) {
    // Origin and direction are scaled alike, so a given T means the same place in any unit: 1 and
    // -0.5 with a factor of 25.4 and three digits give "X = 25.400 - 12.700T". Negative digits
    // count as 0, since fmt rejects a negative precision.
    const auto shown = [&](double inches) {
        return fmt::format("{:.{}f}", inches * control.unitFactor,
                           std::max(control.displayDigits, 0));
    };
    std::string text = fmt::format("{} = {}", axis, shown(origin));
    if (direction != 0)
        text += fmt::format(" {} {}T", direction > 0 ? '+' : '-', shown(std::abs(direction)));
    return text;
}

}  // namespace

PickTerms C3DLineFeature::NextPick() const {
    return AtLeastPoints(
        kFewestPoints, {KindBit::Point, KindBit::Probe, KindBit::PointBuffer, KindBit::LaserLine});
}

bool C3DLineFeature::Compute(CItem& item, bool showMessages) {
    Line3DStep step{item};
    const std::vector<CDPoint> points = GatherPoints(item);
    step.SetPointCount(points.size());
    if (step.PointCount() < kFewestPoints)
        return Fail(EngineText::TooFewLinePoints, showMessages);

    CD3Line line;
    if (!line.FitLine3(points))
        return Fail(EngineText::LineFitFailed, showMessages);
    // Straightness has to be worked out before SetLine, which copies it from the line into the
    // step.
    line.Straightness(points);
    step.SetLine(line);

    line.point.SetPoint(item);
    step.SetReach(ReachFrom(line.point, points));
    return true;
}

void C3DLineFeature::Draw(CItem& item) {
    DrawAxis(item, Line3DStep{item}.Reach());
}

bool C3DLineFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    const CD3Line line = AxisOf(item);
    engine.ClearSetupArray();
    engine.AddSetupString(item.m_strName);
    // An invalid step lists its name alone, as it has no line to spell out.
    if (!item.IsValid())
        return true;
    engine.AddSetupString("");
    engine.AddSetupString(Equation('X', line.point.x, line.direction.x, engine.GetControl()));
    engine.AddSetupString(Equation('Y', line.point.y, line.direction.y, engine.GetControl()));
    engine.AddSetupString(Equation('Z', line.point.z, line.direction.z, engine.GetControl()));
    return true;
}

}  // namespace kep
