/*
 * Turns a row of points into spacings and reports their average, least or greatest. RowOf supplies
 * the row, either from the edge points of a single tool or from the positions of several sources;
 * Intervals pairs the points and Choose picks the statistic. NextPick uses the same EdgePointsOf
 * test as RowOf, so a tool that may finish the picking alone also yields a row.
 */
#include "engine/measure/sizes/interval_measure.h"

#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/measure/sizes/interval_step.h"
#include "engine/measure/spread.h"

namespace kep {
namespace {

constexpr MeasureKind kInterval{
    .kind = StepKind::MeasureInterval,
    .slot = NameSlot::Interval,
    .gives = {KindBit::TrueFalse},
    .ownFit = true,
    .waitsForSources = true,
    .listsOneResult = true,
};

// Four points make two pairs, the fewest that give a pitch.
constexpr std::size_t kFewestPoints = 4;

/// An odd last point is left out.
Spread Intervals(std::span<const CDPoint> row, IntervalPairing pairing) {
    const auto middleOfPair = [&](std::size_t first) {
        return Midpoint(row[first], row[first + 1]);
    };
    Spread intervals;
    // Points go two by two and z is ignored. For x = 0, 1, 5, 6 the widths are 1 and 1, and the
    // one pitch is 5.5 - 0.5 = 5. The first pair has no predecessor, hence i > 0.
    for (std::size_t i = 0; i + 1 < row.size(); i += 2) {
        if (pairing == IntervalPairing::WithinPairs)
            intervals.Add(row[i].Distance(row[i + 1], ProjectionPlane::XY));
        else if (pairing == IntervalPairing::BetweenPairs && i > 0)
            intervals.Add(middleOfPair(i - 2).Distance(middleOfPair(i), ProjectionPlane::XY));
    }
    return intervals;
}

std::optional<double> Choose(const Spread& intervals, IntervalStatistic statistic) {
    switch (statistic) {
    case IntervalStatistic::Average: return intervals.Mean();
    case IntervalStatistic::Least: return intervals.Least();
    case IntervalStatistic::Greatest: return intervals.Greatest();
    }
    // Reached when the stored state is none of the three; Measure then fails.
    return std::nullopt;
}

}  // namespace

CIntervalMeasureFeature::CIntervalMeasureFeature(CEngine& engine)
    : CDimensionBaseFeature(engine, kInterval) {}

MeasurePickRule CIntervalMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    // Sources can finish from four picks on; a single edge tool with enough points can finish at
    // once.
    MeasurePickRule rule{.mask = {},
                         .next = FinishIf(picks.Size() >= kFewestPoints),
                         .hint = " (> 1",
                         .countsPoints = true};
    if (picks.Size() == 0)
        rule.mask = {Point, Circle, EdgeTool};
    if (picks.Size() != 1)
        return rule;

    // The first sort that fits wins, so a circle that is also a point asks for more circles. The
    // order of this list matters.
    for (const KindBit sort : {Circle, Point, EdgeTool})
        if (rule.mask.empty() && picks.Is(0, {sort}))
            rule.mask = {sort};
    // An edge tool may be a point as well: the first of a row, or a row in itself.
    if (picks.Is(0, {EdgeTool}))
        rule.next = FinishIf(!EdgePointsOf(*picks.items.front()).empty());
    return rule;
}

std::vector<ResultRow> CIntervalMeasureFeature::ResultRows(const CItem&, Origin) const {
    return {{GetTextEntry(EngineText::Average)}};
}

std::optional<Readings> CIntervalMeasureFeature::Measure(CItem& item, bool) {
    IntervalStep step{item};
    const auto interval = Choose(Intervals(RowOf(item), step.Pairing()), step.Statistic());
    if (!interval)
        return std::nullopt;
    step.SetInterval(*interval);
    return Readings{*interval};
}

std::vector<CDPoint> CIntervalMeasureFeature::RowOf(const CItem& item) const {
    // One name means that a tool supplies the whole row, not that the row has one point.
    if (item.m_arrName.size() == 1)
        return EdgePointsOf(*Source(item, 0));
    std::vector<CDPoint> row;
    // The length of the row doubles as the index of the next source, and the first null ends it.
    while (const CItem* source = Source(item, row.size()))
        row.push_back(PointOf(*source));
    return row;
}

/// None unless there are enough.
std::vector<CDPoint> CIntervalMeasureFeature::EdgePointsOf(const CItem& tool) const {
    auto points = GatherPoints(tool);
    // An empty list stands for both "not an image tool" and "too few points", and callers need
    // test nothing else.
    if (!tool.Has(KindBit::ImageTool) || points.size() < kFewestPoints)
        points.clear();
    return points;
}

std::optional<std::string> CIntervalMeasureFeature::MainTitle(const CItem& item) const {
    switch (IntervalStep{item}.Statistic()) {
    case IntervalStatistic::Average: return GetTextEntry(EngineText::Average);
    case IntervalStatistic::Least: return GetTextEntry(EngineText::Min);
    case IntervalStatistic::Greatest: return GetTextEntry(EngineText::Max);
    }
    return std::nullopt;
}

std::string CIntervalMeasureFeature::Detail(const CItem& item) const {
    return MainTitle(item).value_or("");
}

}  // namespace kep
