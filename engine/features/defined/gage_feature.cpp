#include "engine/features/defined/gage_feature.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "devbase/util/constants.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/features/defined/gage_step.h"
#include "engine/features/outline/figures.h"

namespace kep {
namespace {

/// Three degrees, less enough for lines drawn at exactly that angle to pass.
constexpr double kNarrowestAngle = 3 * 3.1415926 / 180;

CDPoint NormalOf(const CDLine& line) {
    return Normalized({line.a, line.b, 0});
}

/// At length 1, and towards the positive end of the axis that it runs nearest to.
CDPoint Forwards(const CDPoint& direction) {
    const double main = std::abs(direction.y) >= std::abs(direction.x) ? direction.y : direction.x;
    return Normalized(direction) * std::copysign(1.0, main);
}

double Advance(const CDPoint& point, GageDirection direction) {
    switch (direction) {
    case GageDirection::PlusX: return point.x;
    case GageDirection::PlusY: return point.y;
    case GageDirection::MinusX: return -point.x;
    default: return -point.y;
    }
}

}  // namespace

double CGageBallFeature::Depth(double radius, double halfAngle) const {
    return radius / std::sin(halfAngle);
}

double CGageDiameterFeature::Depth(double radius, double halfAngle) const {
    return radius / std::tan(halfAngle);
}

// There is nothing to calculate until the operator has given the diameter.
bool CGageFeature::Settle(CItem& item) {
    if (const CItem* last = Engine().GetLatestItem(IsA()); last && last->m_wKind == IsA())
        GageStep{item}.SetDiameter(GageStep{*last}.Diameter());
    return Setup(item) && Calculation(item, true);
}

bool CGageFeature::Compute(CItem& item, bool) {
    if (item.m_arrName.size() < 2)
        return Fail(EngineText::TooFewItems);
    const CDLine first = LineOf(*Source(item, 0));
    const CDLine second = LineOf(*Source(item, 1));
    const auto usable = [](const CDLine& line) {
        return line.IsValid() && line.plane != ProjectionPlane::YZ &&
               line.plane != ProjectionPlane::ZX;
    };
    if (!usable(first) || !usable(second))
        return Fail(EngineText::UnsupportedCase);

    const double angle = AngleBetween(NormalOf(first), NormalOf(second));
    CDPoint apex;
    if (std::min(angle, kPi - angle) < kNarrowestAngle || !apex.Intersect(first, second))
        return Fail(EngineText::LinesNearlyParallel);

    // The sum of the normals halves one pair of sectors, and is square to the other pair's
    // bisector.
    const GageStep gage{item};
    const double radius = gage.Diameter() / 2;
    const CDPoint sum = NormalOf(first) + NormalOf(second);
    const CDPoint along = Forwards({-sum.y, sum.x, 0}) * Depth(radius, angle / 2);
    const CDPoint across = Forwards(sum) * Depth(radius, (kPi - angle) / 2);

    const auto advance = [&](const CDPoint& offset) { return Advance(offset, gage.Direction()); };
    const std::array offsets{along, along * -1, across, across * -1};
    (apex + std::ranges::max(offsets, {}, advance)).SetPoint(item);
    return true;
}

void CGageFeature::Draw(CItem& item) {
    if (OpenFigure(item, 1))
        DrawCircle(item, GageStep{item}.Diameter());
}

std::string CGageFeature::Detail(const CItem& item) const {
    return fmt::format("{:.4f}", GageStep{item}.Diameter() * Engine().GetControl().unitFactor);
}

}  // namespace kep
