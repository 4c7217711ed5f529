#include "engine/features/fitted/circle_feature.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/engine.h"
#include "engine/features/fitted/circle_fit.h"
#include "engine/features/fitted/circle_step.h"
#include "engine/tools/finders/tool.h"

namespace kep {
namespace {

constexpr int kFewestPoints = 3;
/// With so few points there is no sense in dropping some or choosing another fit.
constexpr int kMostPointsWithoutSetup = 10;

void CopyCircle(const CircleStep& from, CircleStep& to) {
    to.SetPosition(from.Position());
    to.SetDiameter(from.Diameter());
    to.SetCircularity(from.Circularity());
}

/// The arc is drawn anticlockwise from its start to its end; points taken clockwise give their
/// first bearing as the end, so that the arc shown is the one they lie on, not the rest of the
/// circle.
ArcSweep Anticlockwise(double first, double middle, double last) {
    const auto turn = [](double from, double to) {
        const double t = std::remainder(to - from, 2 * std::numbers::pi);
        return t < 0 ? t + 2 * std::numbers::pi : t;
    };
    if (turn(first, middle) <= turn(first, last))
        return {first, last};
    return {last, first};
}

}  // namespace

CRoundFeature::CRoundFeature(CEngine& engine, StepKind kind, NameSlot slot)
    : CGeometryBaseFeature(engine, kind, slot, {KindBit::Point, KindBit::Circle}) {}

bool CRoundFeature::CanSetup(const CItem& item) const {
    return CircleStep{item}.PointCount() > kMostPointsWithoutSetup;
}

PickTerms CRoundFeature::NextPick() const {
    PickTerms terms =
        AtLeastPoints(kFewestPoints, {KindBit::Point, KindBit::PointBuffer, KindBit::Probe});
    if (PickCount() == 1)
        terms.canFinish = RoundToolOf(Pick(0)) != nullptr;
    return terms;
}

bool CRoundFeature::Classify(CItem& item) {
    CircleStep circle{item};
    circle.SetTakenFromTool(item.m_arrName.size() == 1 && RoundToolOf(Source(item, 0)));
    circle.SetFit(CircleFit::LeastSquares);
    return true;
}

bool CRoundFeature::Compute(CItem& item, bool showMessages) {
    CircleStep circle{item};
    // A stored or edited step may say so of a source that is no round tool: it is fitted then.
    if (const CItem* tool = Source(item, 0); circle.TakenFromTool() && RoundToolOf(tool)) {
        CopyCircle(CircleStep{*tool}, circle);
        return true;
    }
    if (!FitCircleToSources(*this, item, {circle.Plane(), circle.Fit(), circle.OutlierFraction()}))
        return Fail(EngineText::CircleFitFailed, showMessages);
    return true;
}

const CTool* CRoundFeature::RoundToolOf(const CItem* source) const {
    if (!source || source->m_wKind != StepKind::Tool)
        return nullptr;
    const CTool* tool = Engine().GetTool(source->m_dwTool);
    const bool round =
        tool && (tool->m_wType == ToolType::Circle || tool->m_wType == ToolType::Arc);
    return round ? tool : nullptr;
}

bool CCircleFeature::Classify(CItem& item) {
    CRoundFeature::Classify(item);
    item.Set(KindBit::Fitted, !CircleStep{item}.TakenFromTool());
    return true;
}

void CCircleFeature::Draw(CItem& item) {
    if (OpenFigure(item))
        DrawCircle(item, CircleStep{item}.Diameter());
}

void CArcFeature::Draw(CItem& item) {
    if (OpenFigure(item))
        DrawArc(item, CircleStep{item}.Diameter(), SweepOf(item));
}

// The tool's range; otherwise from the first source to the last, or with fewer than three sources
// from the first of their points to the last, whichever way round they were taken.
ArcSweep CArcFeature::SweepOf(const CItem& item) const {
    const CircleStep arc{item};
    if (const CTool* tool = RoundToolOf(Source(item, 0)); tool && arc.TakenFromTool())
        return {DirectionToRadians(tool->m_dStartAngle), DirectionToRadians(tool->m_dEndAngle)};

    const auto bearing = [&](const CDPoint& point) {
        const PlanePoint offset = (point - arc.Position()).In(arc.Plane());
        return std::atan2(offset.v, offset.u);
    };
    if (const auto sources = Sources(item); std::ssize(sources) >= kFewestPoints)
        return Anticlockwise(bearing(PointOf(*sources.front())),
                             bearing(PointOf(*sources[sources.size() / 2])),
                             bearing(PointOf(*sources.back())));
    if (const auto points = GatherPoints(item); std::ssize(points) >= kFewestPoints)
        return Anticlockwise(bearing(points.front()), bearing(points[points.size() / 2]),
                             bearing(points.back()));
    return DrawnSweep(item);
}

}  // namespace kep
