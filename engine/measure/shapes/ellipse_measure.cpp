/*
 * Measures an ellipse either by copying it from a single source or by fitting one to the points of
 * several, and reports one value of it. Both ways fill the same four stored values and the centre,
 * so the choice of axis, perimeter or area is made afterwards, in one place. The titles follow the
 * same choice, and Draw uses the stored ellipse whatever value is reported.
 */
#include "engine/measure/shapes/ellipse_measure.h"

#include "engine/geometry/item_geometry.h"
#include "engine/measure/shapes/ellipse_measure_step.h"
#include "engine/output/figure_values.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/edge_fit.h"

#include <cmath>
#include <numbers>

namespace kep {
namespace {

using Step = EllipseMeasureStep;

constexpr MeasureKind kEllipse{
    .kind = StepKind::MeasureEllipse,
    .slot = NameSlot::Ellipse,
    .title = EngineText::Diameter,
    .gives = {KindBit::Point, KindBit::Ellipse, KindBit::TrueFalse},
    .ownFit = true,
    .marksFitted = true,
    .listsOneResult = true,
};

constexpr int kFewestPicks = 6;
constexpr std::size_t kFewestPoints = 3;
/// The points are lengths, not pixels that may be oblong.
constexpr double kSquare = 1.0;

/// Ramanujan's second approximation, exact for a circle and within a few parts in a million for
/// any ellipse that a part has.
double Perimeter(double major, double minor) {
    // The formula works on half axes, while the step keeps the axes in full.
    const double a = major / 2;
    const double b = minor / 2;
    // Two zero axes would make the next division 0 / 0.
    if (a + b == 0)
        return 0;
    // For axes 4 and 2, a is 2, b is 1 and h is 1/9, which gives a perimeter of about 9.688. For a
    // circle h is 0 and the result is pi times the diameter.
    const double h = std::pow((a - b) / (a + b), 2);
    return std::numbers::pi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

}  // namespace

CEllipseMeasureFeature::CEllipseMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kEllipse) {}

MeasurePickRule CEllipseMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    MeasurePickRule rule{.mask = {Point, Probe, Ellipse, PointBuffer},
                         .next = FinishIf(picks.count >= kFewestPicks),
                         .hint = " (>= 6",
                         .countsPoints = true};
    // Measure treats a lone source as a finished ellipse to copy. A single pick of another kind
    // must therefore go on to a second, however many points it brings.
    if (picks.Size() == 1)
        rule.next = picks.Is(0, {Ellipse}) ? Next::PickOrFinish : Next::Pick;
    return rule;
}

std::vector<ResultRow> CEllipseMeasureFeature::ResultRows(const CItem&, Origin) const {
    return {{.title = GetTextEntry(EngineText::Diameter), .start = ResultStart::Template}};
}

std::optional<Readings> CEllipseMeasureFeature::Measure(CItem& item, bool showMessages) {
    Step step{item};
    if (item.m_arrName.size() == 1) {
        const CItem& source = *Source(item, 0);
        PointOf(source).SetPoint(item);
        // The values are copied as a block and read back through `EllipseMeasureStep`, so they
        // count as major axis, minor axis, angle and area, in that order.
        item.m_dValue = source.m_dValue;
        step.SetToolFit(ToolStep{source}.FitState());
        // The ellipse is taken over here, not fitted by this step.
        item.Set(ItemFlag::OwnFit, false);
    } else {
        const auto points = GatherPoints(item, ProjectionPlane::XY);
        if (points.size() < kFewestPoints)
            return NoReadings(EngineText::CircleFitFailed, showMessages);
        step.SetPointCount(points.size());
        const auto ellipse = FitEdgeEllipse(points, kSquare);
        if (!ellipse)
            return std::nullopt;
        // The fit turns from x towards -y, as in a picture; these points are on the stage.
        step.SetEllipse(2 * ellipse->major, 2 * ellipse->minor, std::numbers::pi - ellipse->angle);
        // The fit is flat and gives no height. Starting from the first source's point and
        // replacing only X and Y keeps that point's Z.
        CDPoint centre = PointOf(*Source(item, 0));
        centre.SetIn(ProjectionPlane::XY, {ellipse->center.x, ellipse->center.y});
        centre.SetPoint(item);
    }

    // The area is judged and listed as an area, the rest as lengths.
    if (!item.m_arrResult.empty())
        item.m_arrResult.front().m_wUnit =
            step.Choice() == EllipseValue::Area ? ResultUnit::Area : ResultUnit::Length;
    switch (step.Choice()) {
    case EllipseValue::Major: return Readings{step.Major()};
    case EllipseValue::Minor: return Readings{step.Minor()};
    case EllipseValue::Perimeter: return Readings{Perimeter(step.Major(), step.Minor())};
    case EllipseValue::Area: return Readings{step.Area()};
    }
    // Reached only when the stored choice is none of the four values.
    return Readings{};
}

// Detail is empty for the area, and the empty text is turned into no title of its own here.
std::optional<std::string> CEllipseMeasureFeature::MainTitle(const CItem& item) const {
    if (const std::string detail = Detail(item); !detail.empty())
        return detail;
    return std::nullopt;
}

std::string CEllipseMeasureFeature::Detail(const CItem& item) const {
    switch (Step{item}.Choice()) {
    case EllipseValue::Major: return GetTextEntry(EngineText::Major);
    case EllipseValue::Minor: return GetTextEntry(EngineText::Minor);
    case EllipseValue::Perimeter: return GetTextEntry(EngineText::Perimeter);
    case EllipseValue::Area: return {};
    }
    return {};
}

void CEllipseMeasureFeature::Draw(CItem& item) {
    const Step step{item};
    CDraw& figure = item.m_Draw;
    figure.SetEllipse(step.Major(), step.Minor(), step.Angle());
    figure.m_strName = item.m_strName;
    EllipseFigure{figure}.SetCentre(PointOf(item));
    DrawValue(item);
}

}  // namespace kep
