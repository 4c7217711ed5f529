/*
 * Finds the width between two edges and the point midway between them. FindWidths chooses the way
 * by the number and kind of the sources: the figures of a line-width tool are copied, a line is
 * measured against the points beside it, and two edge tools or two pairs of points go through a
 * CLinewidthEdgeFinder into MeasureStripe. Each way writes to the item through WidthStep and
 * returns false when it has nothing to measure.
 */
#include "engine/measure/linewidth_measure.h"

#include "engine/engine.h"
#include "engine/geometry/item_geometry.h"
#include "engine/measure/spread.h"
#include "engine/tools/finders/straight/linewidth_edge_finder.h"

namespace kep {
namespace {

constexpr MeasureKind kLinewidth{
    .kind = StepKind::MeasureLinewidth,
    .slot = NameSlot::Width,
    .title = EngineText::Width,
    .gives = {KindBit::Point, KindBit::Linewidth, KindBit::TrueFalse},
    .creation = Creation::Renamed,
    .takesSelection = false,
    .ownFit = true,
    .optionalDialog = true,
};

constexpr std::size_t kPointsOfTwoPairs = 4;

void TakeOverWidths(CItem& item, const CItem& source) {
    WidthStep step{item};
    const WidthStep tool{source};
    item.m_dPoint = source.m_dPoint;
    // This step's own setting decides which width it reports. If the tool found 2.0 on average and
    // 1.8 at least, a step that reports the least stores 1.8; the extremes are copied either way.
    step.SetWidth(step.ReportsLeast() ? tool.LeastWidth() : tool.Width());
    step.SetExtremes(tool.LeastWidth(), tool.GreatestWidth());
    step.SetToolSetting(tool.ToolSetting());
    item.Set(ItemFlag::OwnFit, false);
}

/// Stores the average, least and greatest width between the finder's edges, and their middle at
/// height `z`. An edge of one point has no line to take extremes from: there is only the one width.
bool MeasureStripe(CItem& item, CLinewidthEdgeFinder& finder, double z) {
    const auto width = finder.CalcAverageWidth();
    if (!width)
        return false;
    WidthStep step{item};
    step.SetWidth(*width);
    const EdgeStruct middle = finder.GetTool().GetCenter();
    CDPoint{middle.x, middle.y, z}.SetPoint(item);
    step.SetExtremes(finder.CalcMinWidth().value_or(*width),
                     finder.CalcMaxWidth().value_or(*width));
    return true;
}

}  // namespace

CLinewidthMeasureFeature::CLinewidthMeasureFeature(CEngine& engine)
    : CWidthMeasureFeature(engine, kLinewidth) {}

// The first picks settle how many are needed: one line-width tool, two edge tools, or four sources
// for anything else.
MeasurePickRule CLinewidthMeasureFeature::NextPick(const Picks& picks) const {
    using enum KindBit;
    const std::vector anything{Point, Probe, EdgeTool, Linewidth, Line};
    const std::vector edgeOrPoint{EdgeTool, Point};
    switch (picks.Size()) {
    case 0: return {anything, Next::Pick, picks.variant == 0 ? " (= 2" : " (= 4"};
    case 1:
        if (picks.Is(0, {Linewidth}))
            return {{}, Next::Finish, " (= 1"};
        return {edgeOrPoint, Next::Pick, picks.Is(0, {EdgeTool}) ? " (= 2" : " (= 4"};
    case 2:
        if (picks.Is(0, {EdgeTool}) && picks.Is(1, {EdgeTool}))
            return {{}, Next::Finish, " (= 2"};
        return {edgeOrPoint, Next::Pick, " (= 4"};
    default:
        // The size counts picks already made, so at 3 one more is asked for and at 4 the picking
        // ends.
        return {anything, picks.Size() < kPointsOfTwoPairs ? Next::Pick : Next::Finish, " (= 4"};
    }
}

bool CLinewidthMeasureFeature::FindWidths(CItem& item) const {
    const std::size_t sources = item.m_arrName.size();
    if (sources == 0)
        return false;
    const CItem& first = *Source(item, 0);
    if (sources == 1 && first.Has(KindBit::Linewidth)) {
        TakeOverWidths(item, first);
        return true;
    }

    // An edge tool may be a line as well, but two of them are measured against each other.
    const bool twoEdges =
        sources == 2 && first.Has(KindBit::EdgeTool) && Source(item, 1)->Has(KindBit::EdgeTool);
    // Tested before the counts below, because a line may be followed by any number of sources.
    if (first.Has(KindBit::Line) && !twoEdges)
        return MeasureFromLine(item, first);
    if (sources == 2)
        return MeasureBetweenTools(item, first, *Source(item, 1));
    return sources == kPointsOfTwoPairs && MeasureBetweenPairs(item);
}

bool CLinewidthMeasureFeature::MeasureFromLine(CItem& item, const CItem& line) const {
    CItem others;
    // A temporary item that carries just the names after the line, so that GatherPoints leaves the
    // line out. The first name must exist, which FindWidths has checked.
    others.m_arrName.assign(item.m_arrName.begin() + 1, item.m_arrName.end());
    const auto points = GatherPoints(others);
    const CDLine edge = LineOf(line);
    const CDPoint across = Centroid(points);
    // Starts as a copy because Project moves the point itself, and the unmoved centroid is still
    // needed for the middle.
    CDPoint foot = across;
    if (points.empty() || !foot.Project(edge))
        return false;

    Spread distances;
    for (const CDPoint& point : points)
        distances.Add(edge.Distance(point));
    WidthStep step{item};
    // The values can be taken without a test because at least one distance was added. Distances of
    // 2, 3 and 7 give 7, 2 or a mean of 4.
    switch (step.FromLine()) {
    case WidthFromLine::Greatest: step.SetWidth(*distances.Greatest()); break;
    case WidthFromLine::Least: step.SetWidth(*distances.Least()); break;
    default: step.SetWidth(*distances.Mean());
    }
    // The middle comes from the centroid whichever width is reported. Points centred on (4, 6)
    // beside a line along the x axis have their foot at (4, 0) and the middle at (4, 3).
    Midpoint(foot, across).SetPoint(item);
    return true;
}

bool CLinewidthMeasureFeature::MeasureBetweenTools(CItem& item, const CItem& first,
                                                   const CItem& second) const {
    const CTool* firstTool = Engine().GetTool(first.m_dwTool);
    const CTool* secondTool = Engine().GetTool(second.m_dwTool);
    if (!firstTool || !secondTool)
        return false;

    CLinewidthEdgeFinder finder;
    finder.SetEdgePoints(StripeEdge::First, firstTool->m_pEdge);
    finder.SetEdgePoints(StripeEdge::Second, secondTool->m_pEdge);
    return MeasureStripe(item, finder, PointOf(first).z);
}

bool CLinewidthMeasureFeature::MeasureBetweenPairs(CItem& item) const {
    // The height is dropped here, as the finder works in x and y; the stripe's middle gets that of
    // the first source.
    const auto at = [&](std::size_t source) {
        const CDPoint point = PointOf(*Source(item, source));
        return EdgeStruct{point.x, point.y};
    };
    CLinewidthEdgeFinder finder;
    // The order of the sources matters: the first two make one edge and the last two the other.
    finder.SetEdgePoints(StripeEdge::First, {at(0), at(1)});
    finder.SetEdgePoints(StripeEdge::Second, {at(2), at(3)});
    return MeasureStripe(item, finder, PointOf(*Source(item, 0)).z);
}

}  // namespace kep
