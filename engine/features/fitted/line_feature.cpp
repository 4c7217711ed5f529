/*
 * Makes a line from the points of two or more sources, or of one source that holds several.
 * Classify records what kind of pair is joined, and CanSetup uses that and the point count to tell
 * whether there is anything to ask. Compute leaves the fitting to FitLineOf and stores the line
 * and its centre.
 */
#include "engine/features/fitted/line_feature.h"

#include <utility>

#include "engine/core/handlers/setup_list.h"
#include "engine/engine.h"
#include "engine/features/fitted/line_step.h"
#include "engine/features/outline/figures.h"

namespace kep {
namespace {

constexpr int kFewestPoints = 2;

}  // namespace

PickTerms CLineFeature::NextPick() const {
    return AtLeastPoints(
        kFewestPoints, {KindBit::Point, KindBit::PointBuffer, KindBit::Probe, KindBit::LaserLine});
}

bool CLineFeature::Classify(CItem& item) {
    // Two points fix a line exactly, so it counts as fitted only from the third. Points are
    // counted here, not sources.
    item.Set(KindBit::Fitted, CountPoints(item) > kFewestPoints);
    LineStep line{item};
    line.SetPair(PairOf(item));
    line.SetCircleContact(Contact::Centre);
    return true;
}

SourcePair CLineFeature::PairOf(const CItem& item) const {
    const auto sources = Sources(item);
    if (sources.size() != 2)
        return SourcePair::TwoPoints;
    const auto are = [&](KindBit first, KindBit second) {
        return sources[0]->Has(first) && sources[1]->Has(second);
    };
    // The two-circle test must come first: circles may carry the Point role too, and would then
    // pass the mixed test below.
    if (are(KindBit::Circle, KindBit::Circle))
        return SourcePair::TwoCircles;
    if (are(KindBit::Circle, KindBit::Point) || are(KindBit::Point, KindBit::Circle))
        return SourcePair::PointCircle;
    return SourcePair::TwoPoints;
}

bool CLineFeature::CanSetup(const CItem& item) const {
    const LineStep line{item};
    // A joined pair has something to set only when a circle takes part; any other line needs
    // enough points.
    const bool fitsOrJoins = line.JoinsTwoSources()
                                 ? line.Pair() != SourcePair::TwoPoints
                                 : line.PointCount() >= LineStep::kFewestSittingPoints;
    // Any other line measured in space still asks for its working plane.
    return fitsOrJoins || (Engine().Machine().OffersPlanes() && Engine().GetAxes() > 2);
}

bool CLineFeature::Compute(CItem& item, bool showMessages) {
    LineStep line{item};
    std::vector<CDPoint> points = GatherPoints(item);
    // The count is taken before the points are moved into FitLineOf, and is stored even when there
    // are too few.
    line.SetPointCount(points.size());
    if (line.PointCount() < kFewestPoints)
        return Fail(EngineText::TooFewLinePoints, showMessages);

    const auto fitted = FitLineOf(*this, item, std::move(points));
    if (!fitted)
        return Fail(EngineText::LineFitFailed, showMessages);
    line.SetLine(fitted->line);
    line.SetPosition(fitted->centre);
    return true;
}

void CLineFeature::Draw(CItem& item) {
    if (!OpenFigure(item))
        return;
    const auto sources = Sources(item);
    // Circles that also have the Point role are joined this way too. If GetTwoPoints yields no
    // pair, the line is drawn over all gathered points instead.
    const bool betweenTwo =
        sources.size() == 2 && sources[0]->Has(KindBit::Point) && sources[1]->Has(KindBit::Point);
    if (CDPoint from, to; betweenTwo && GetTwoPoints(item, from, to))
        DrawLine(item, from, to);
    else
        DrawLineOver(item, GatherPoints(item));
}

bool CLineFeature::GetSetup(CItem& item, int layout) {
    SetupList list{Engine()};
    if (item.Has(KindBit::Circle))
        list.GetCircleSetup(GetItemName(), item);
    else
        list.GetPointSetup(GetItemName(), item);
    if (item.Has(KindBit::Line))
        list.GetLineSetup(GetItemName(), item, -layout);
    return true;
}

}  // namespace kep
