/*
 * Turns the objects that an earlier count left in the engine's blob analysis into one clearance
 * and judges it. Calculation takes no picture of its own: it needs the analysis to hold objects
 * still, reads them through Shortest and then closes the analysis. Run adds the line of the run to
 * the results and shows them.
 */
#include "engine/measure/counting/measure_count.h"

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/measure/counting/blob_picture.h"
#include "engine/measure/counting/count_steps.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

// Of the five results, Calculation fills only the first.
constexpr CountingKind kMeasureCount{.kind = StepKind::MeasureCount,
                                     .slot = NameSlot::Distance,
                                     .marks = KindBit::Measurement,
                                     .results = 5,
                                     .reports = true};

constexpr std::string_view kShortest = "Shortest";

}  // namespace

CMeasureCountFeature::CMeasureCountFeature(CEngine& engine)
    : CCountingFeature(engine, kMeasureCount) {}

MeasurePickRule CMeasureCountFeature::NextPick(int picked) const {
    const bool enough = picked == 1 || picked == 2;
    return {{KindBit::Point, KindBit::Circle, KindBit::Count},
            enough ? Next::Finish : Next::Pick,
            " (= 1"};
}

double CMeasureCountFeature::Shortest(const CItem& reference) const {
    CEngine& engine = Engine();
    const CAnalysisVision& analysis = engine.GetAnalysisImage().GetAnalysis();
    const double pixelX = engine.GetControl().pixelX;

    CDCircle circle;
    circle.GetCircle(reference);
    // An object of no size at the very centre would have the whole radius as its clearance, so the
    // search starts from that upper bound.
    double shortest = circle.radius;
    for (int i = 0; i < analysis.BlobAnalysisObjectsFound(); ++i) {
        // Where the tools would put it: the camera's turn and the lens's offset included.
        const CDPoint at = ObjectPosition(engine, analysis, i);
        const double radius = analysis.BlobAnalysisObjectEquivalentDiameter(i) * pixelX / 2;
        // The distance off the circle is negative inside it, hence the minus sign. With a
        // reference radius of 10, an object of radius 1 whose centre lies 7 from the middle is at
        // -3, which gives 3 - 1 = 2.
        shortest = std::min(shortest, -circle.DistanceOffCircle(at.x, at.y) - radius);
    }
    return shortest;
}

bool CMeasureCountFeature::Calculation(CItem& item, bool) {
    CAnalysisVision& analysis = Engine().GetAnalysisImage().GetAnalysis();
    MeasureCountStep step{item};
    // Cleared first, so that each early return below leaves the step invalid.
    item.SetValid(false);
    if (analysis.BlobAnalysisObjectsFound() == 0) {
        analysis.BlobAnalysisClose();
        return false;
    }
    // A frozen step keeps the clearance it has and is only judged again, without looking up its
    // reference.
    if (!step.IsFrozen()) {
        const CItem* reference = Source(item, 0);
        if (!reference)
            return false;
        step.SetClearance(Shortest(*reference));
    }
    // Must come after Shortest, which reads the objects from the analysis.
    analysis.BlobAnalysisClose();

    if (item.m_arrResult.empty())
        return false;
    CResult& result = item.m_arrResult.front();
    result.m_strTitle = kShortest;
    result.m_dActual = step.Clearance();
    JudgePlusMinus(result, ResolutionOf(result), SignRule::Always);
    item.m_dData1 = result.m_dActual;
    // A step without tolerances succeeds whatever the judgement of its result says.
    item.SetSucceeded(result.Passed() || !MeasureStep{item}.IsToleranced());
    item.SetValid(true);
    return true;
}

bool CMeasureCountFeature::Run(CItem& item, RUN_STRUCT& run) {
    // A failed calculation shows nothing, yet the run is still told true, unlike in the detecting
    // step.
    if (Calculation(item, true)) {
        for (CResult& result : item.m_arrResult)
            result.m_nLine = run.m_nLine;
        ShowResult(item);
    }
    return true;
}

bool CMeasureCountFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    engine.AddSetupString(GetItemName());
    // The inner braces take the number of digits: 1.23456 with 3 digits is listed as 1.235.
    engine.AddSetupString(fmt::format("{} = {:.{}f}", item.m_strName,
                                      MeasureCountStep{item}.Clearance(),
                                      engine.GetControl().displayDigits));
    return true;
}

}  // namespace kep
