/*
 * Measures a straight line, either taken over from one source or fitted to the points of several,
 * and reports three angles, the straightness and the position. Each path through Measure stores
 * line and position in the step first, and the readings are then read back from there. The
 * position is stored in machine coordinates and converted to the step's frame only for the
 * readings.
 */
#include "engine/measure/shapes/line_measure.h"

#include "engine/features/fitted/line_fit.h"
#include "engine/features/outline/figures.h"
#include "engine/geometry/item_geometry.h"
#include "engine/measure/shapes/line_measure_step.h"

#include <utility>

namespace kep {
namespace {

using Step = LineMeasureStep;

constexpr MeasureKind kLine{
    .kind = StepKind::MeasureLine,
    .slot = NameSlot::Line,
    .title = EngineText::Angle,
    .gives = {KindBit::Line, KindBit::Point},
    .creation = Creation::Named,
    .inFrame = true,
    .nominalsWhenCreated = true,
};

constexpr std::size_t kFewestPoints = 2;

}  // namespace

CLineMeasureFeature::CLineMeasureFeature(CEngine& engine) : CDimensionBaseFeature(engine, kLine) {}

/// A line can only come first, and then it is all there is to pick.
MeasurePickRule CLineMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    MeasurePickRule rule{.mask = {Point, Probe, Circle, PointBuffer},
                         .next = FinishIf(picks.Size() >= kFewestPoints),
                         .hint = " (>= 2"};
    if (picks.count == 0)
        rule.mask.push_back(Line);
    // A single pick is below the minimum of two, so without this a lone line could not end the
    // picking.
    if (picks.Size() == 1 && picks.Is(0, {Line}))
        rule.next = Next::Finish;
    return rule;
}

std::vector<ResultRow> CLineMeasureFeature::ResultRows(const CItem&, Origin origin) const {
    // Only the first row depends on the origin: a taught step starts it with a template, any other
    // without one.
    const auto first = origin == Origin::Taught ? ResultStart::Template : ResultStart::NoTemplate;
    const std::string angle = " " + GetTextEntry(EngineText::Angle);
    // These seven rows, the readings that Measure returns and `LineMeasureStep::Result` share one
    // order. A change in one has to be made in all three.
    return {{.title = "X" + angle, .unit = ResultUnit::Angle, .start = first},
            {.title = "Y" + angle, .unit = ResultUnit::Angle},
            {.title = "Z" + angle, .unit = ResultUnit::Angle},
            {.title = GetTextEntry(EngineText::Straightness), .type = ResultType::Zone},
            {.title = "X"},
            {.title = "Y"},
            {.title = "Z"}};
}

void CLineMeasureFeature::Prepare(CItem& item, Origin) {
    Step{item}.SetPair(SourcePair::TwoPoints);
}

std::optional<Readings> CLineMeasureFeature::Measure(CItem& item, bool showMessages) {
    Step step{item};
    std::vector<CDPoint> points = GatherPoints(item);
    if (item.m_arrName.size() == 1) {
        // One line is taken over as it is, unless it brings points enough to be fitted anew.
        const CItem& source = *Source(item, 0);
        CDLine line = LineOf(source);
        // Set apart from `LineOf` from the source's own straightness field, so that a line taken
        // over unchanged still reports it.
        line.straightness = StraightStep{source}.Straightness();
        CDPoint position = PointOf(source);
        // A point buffer picked alone also comes this way: with two points or more, the fitted
        // line and centre replace what was read from the source.
        if (points.size() >= kFewestPoints) {
            step.SetPointCount(points.size());
            const auto fitted = FitBestLine(points, step.Plane());
            if (!fitted)
                return NoReadings(EngineText::LineFitFailed, showMessages);
            line = fitted->line;
            position = fitted->centre;
        }
        step.SetLine(line);
        step.SetPosition(position);
    } else {
        step.SetPointCount(points.size());
        if (points.size() < kFewestPoints)
            return NoReadings(EngineText::TooFewLinePoints, showMessages);
        // The points are moved into the fit, so they must not be used after this call; their count
        // is stored above.
        const auto fitted = FitLineOf(*this, item, std::move(points));
        if (!fitted)
            return NoReadings(EngineText::LineFitFailed, showMessages);
        step.SetLine(fitted->line);
        step.SetPosition(fitted->centre);
    }

    // `PointOf` reads the position that SetPosition has just stored, so this line must stay behind
    // both branches.
    const CDPoint at = InOwnFrame(item, PointOf(item));
    return Readings{step.AngleX(), step.AngleY(), step.AngleZ(), step.Straightness(),
                    at.x,          at.y,          at.z};
}

void CLineMeasureFeature::Draw(CItem& item) {
    // With one source its figure is copied whole, and no points are gathered.
    if (const CItem* only = item.m_arrName.size() == 1 ? Source(item, 0) : nullptr) {
        item.m_Draw = only->m_Draw;
        return;
    }
    // Two sources are joined from point to point if they yield two points. Otherwise, as with
    // three or more sources, the line is drawn over all the gathered points.
    if (CDPoint from, to; item.m_arrName.size() == 2 && GetTwoPoints(item, from, to))
        DrawLine(item, from, to);
    else
        DrawLineOver(item, GatherPoints(item));
}

}  // namespace kep
