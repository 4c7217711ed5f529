// From the centres of the probe's ball to the surface of a circle or a sphere.
#include <algorithm>
#include <cmath>
#include <vector>

#include "devbase/util/constants.h"
#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "engine/core/records/item.h"
#include "engine/core/records/shape_step.h"
#include "engine/devices/probe_facet.h"
#include "engine/devices/probe_rack.h"
#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/geometry/solids.h"

namespace kep {
namespace {

struct ProbedShape {
    std::size_t fewestTouches;
    EngineText tooFew;
    std::optional<CDCircle> (*fit)(std::span<const CDPoint> ballCentres);
};

/// The share of the tip's radius by which the touches' points must lie off the balls' path to
/// tell on which side of the wall they were.
constexpr double kSideEvidence = 0.001;

constexpr ProbedShape kProbedCircle{
    3, EngineText::CircleFitFailed, [](std::span<const CDPoint> points) {
        CD3DCircle circle;
        return circle.FitCircle3(points) ? std::optional<CDCircle>{circle} : std::nullopt;
    }};

constexpr ProbedShape kProbedSphere{
    5, EngineText::TooFewPoints, [](std::span<const CDPoint> points) {
        CDSphere sphere;
        return sphere.FitSphere(points) ? std::optional<CDCircle>{sphere} : std::nullopt;
    }};

/// Whether the balls touched from within (a bore or a hollow). A touch's point lies beyond its
/// ball's centre towards the surface: outside the balls' path in a bore, within it on a boss,
/// however askew the balls came in. Touches whose points are their balls' centres say nothing of
/// the side; then the step's own diameter does, the balls' path lying within a bore and around a
/// boss. A fresh step has none, and the side is not guessed.
std::optional<bool> SideOf(const CItem& item, std::span<CItem* const> touches, const CDCircle& path,
                           double tipRadius) {
    double reach = 0.0;
    for (const CItem* touch : touches)
        reach += (PointOf(*touch) - path.centre).Length();
    const double beyondPath = reach / static_cast<double>(touches.size()) - path.radius;
    if (std::abs(beyondPath) > kSideEvidence * tipRadius)
        return beyondPath > 0.0;
    const double diameter = ShapeStep{item}.Size();
    if (diameter <= 0.0)
        return std::nullopt;
    return path.radius <= diameter / 2;
}

/// What takes the active tip's balls' centres into the frame of the probe's first tip, in which
/// every touch's own point is given.
CDPoint FirstTipShift(CEngine& engine) {
    const CProbe* probe = engine.GetActiveProbe();
    const CTip* first = probe ? probe->GetAt(0) : nullptr;
    const CTip* tip = engine.GetActiveTip();
    if (!first || !tip)
        return {};
    const auto& from = first->m_dOffset;
    const auto& to = tip->m_dOffset;
    return {from[0] - to[0], from[1] - to[1], from[2] - to[2]};
}

bool Compensate(CEngine& engine, const CItem& item, const ProbedShape& shape) {
    if (item.m_arrName.size() < shape.fewestTouches) {
        EngineMessageBox(GetTextEntry(shape.tooFew));
        return false;
    }
    const std::optional<double> tipRadius = engine.GetActiveTipRadius();
    if (!tipRadius)
        return false;

    std::vector<CItem*> touches;
    std::vector<CDPoint> balls;
    const CDPoint shift = FirstTipShift(engine);
    for (const std::string& name : item.m_arrName) {
        CItem* touch = engine.GetItem(name);
        if (!touch)
            return false;
        touches.push_back(touch);
        CDPoint& ball = balls.emplace_back();
        ball.GetValue(*touch);
        ball = ball + shift;
    }
    const std::optional<CDCircle> path = shape.fit(balls);
    if (!path)
        return false;

    const std::optional<bool> inside = SideOf(item, touches, *path, *tipRadius);
    if (!inside) {
        EngineMessageBox(GetTextEntry(EngineText::ProbeSideUnknown));
        return false;
    }
    for (std::size_t i = 0; i < touches.size(); ++i)
        if (ProbeFacet::CalculateProbeTouchPoint(path->centre, balls[i], *tipRadius, *inside))
            balls[i].SetPoint(*touches[i]);
    return true;
}

bool NamesProbeItem(const CEngine& engine, const std::string& name) {
    const CItem* source = engine.GetItem(name);
    return source && engine.IfProbeItem(*source);
}

}  // namespace

bool ProbeFacet::IfProbeItem(const CItem& item) const {
    return item.Has(KindBit::Probe);
}

bool ProbeFacet::IfContainProbeItem(const CItem& item) const {
    return std::ranges::any_of(item.m_arrName,
                               [&](const auto& name) { return NamesProbeItem(Engine(), name); });
}

bool ProbeFacet::IfContainAllProbeItem(const CItem& item) const {
    return std::ranges::all_of(item.m_arrName,
                               [&](const auto& name) { return NamesProbeItem(Engine(), name); });
}

bool ProbeFacet::CalculateProbePoints(const CItem& item, KindBit shape) {
    if (shape == KindBit::Circle || shape == KindBit::Circle3D)
        return CalculateProbeCirclePoints(item);
    return shape != KindBit::Sphere || CalculateProbeSpherePoints(item);
}

bool ProbeFacet::CalculateProbeCirclePoints(const CItem& item) {
    return Compensate(Engine(), item, kProbedCircle);
}

bool ProbeFacet::CalculateProbeSpherePoints(const CItem& item) {
    return Compensate(Engine(), item, kProbedSphere);
}

bool ProbeFacet::CorrectProbePoints(const CItem& item, KindBit shape) {
    const std::optional<double> tipRadius = GetActiveTipRadius();
    if (!tipRadius)
        return false;
    if (shape == KindBit::Line3D)
        return true;
    if (shape != KindBit::Circle && shape != KindBit::Circle3D && shape != KindBit::Sphere)
        return true;
    const CDPoint at = PointOf(item);
    const CDPoint centre{at.x, at.y, at.z};
    const double featureRadius = ShapeStep{item}.Size() / 2;
    const CDPoint shift = FirstTipShift(Engine());
    for (const std::string& name : item.m_arrName) {
        CItem* touch = Engine().GetItem(name);
        if (!touch || !IfProbeItem(*touch))
            continue;
        CDPoint ball;
        ball.GetValue(*touch);
        ball = ball + shift;
        if (CorrectProbePoints(centre, ball, featureRadius, *tipRadius, shape))
            ball.SetPoint(*touch);
    }
    return true;
}

bool ProbeFacet::CorrectProbePoints(const CDPoint& centre, CDPoint& ball, double featureRadius,
                                    double tipRadius, KindBit shape) {
    if (shape != KindBit::Circle && shape != KindBit::Circle3D && shape != KindBit::Sphere)
        return true;
    // A flat circle's touches may come at any height along its wall; a ring in space and a
    // sphere have their touches about the centre in every direction.
    const CDPoint apart = ball - centre;
    const double distance =
        shape == KindBit::Circle ? std::hypot(apart.x, apart.y) : apart.Length();
    return CalculateProbeTouchPoint(centre, ball, tipRadius, distance <= featureRadius);
}

bool ProbeFacet::CalculateProbeTouchPoint(const CDPoint& start, CDPoint& ball, double tipRadius,
                                          bool inside) {
    const CDPoint outwards = ball - start;
    if (outwards.Length() < kNearZero || tipRadius < kNearZero)
        return false;
    ball = ball + Normalized(outwards) * (inside ? tipRadius : -tipRadius);
    return true;
}

}  // namespace kep
