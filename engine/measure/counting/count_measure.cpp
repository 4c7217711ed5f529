/*
 * Finds and counts the objects in the current picture. Calculation starts the shared analysis,
 * applies the step's settings, searches, and stores the number and the verdict in the item; Run is
 * simply a calculation. After a success the analysis stays open, because Add Count and Check Count
 * read the objects from it.
 */
#include "engine/measure/counting/count_measure.h"

#include "engine/engine.h"
#include "engine/measure/counting/blob_picture.h"
#include "engine/measure/counting/count_steps.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"

#include <fmt/format.h>

namespace kep {
namespace {

constexpr CountingKind kCount{
    .kind = StepKind::Count, .slot = NameSlot::Count, .results = 10, .setUpFirst = true};

}  // namespace

CCountMeasureFeature::CCountMeasureFeature(CEngine& engine) : CCountingFeature(engine, kCount) {}

MeasurePickRule CCountMeasureFeature::NextPick(int picked) const {
    // The area is optional and at most one is taken: picking can finish at once, and must finish
    // after the first.
    return {{KindBit::Area}, picked == 1 ? Next::Finish : Next::PickOrFinish, " (<= 1"};
}

void CCountMeasureFeature::Prepare(CItem& item) {
    CountStep step{item};
    step.SetThresholds(CountStep::kDefaultLow, CountStep::kDefaultHigh);
    step.SetSizes(CountStep::kDefaultMinimum, CountStep::kDefaultMaximum);
    step.SetExtraThreshold(CountStep::kDefaultExtra);
    step.SetPassed(true);
}

bool CCountMeasureFeature::Calculation(CItem& item, bool) {
    CountStep step{item};
    CAnalysisVision& analysis = StartBlobAnalysis(Engine(), 0);
    analysis.BlobAnalysisSetBorderObjectFlags(
        step.DropsAt(ImageSide::Left), step.DropsAt(ImageSide::Right), step.DropsAt(ImageSide::Top),
        step.DropsAt(ImageSide::Bottom));
    // The settings are applied after the start and before the search, afresh each time, as the
    // analysis is shared with other steps.
    analysis.BlobAnalysisSetThreshold(step.LowThreshold(), step.HighThreshold(),
                                      step.ExtraThreshold());
    analysis.BlobAnalysisSetBinZize(step.MinimumSize(), step.MaximumSize());
    analysis.BlobAnalysisSetSetting(0, step.BackgroundCheck());
    analysis.BlobAnalysisSetSetting(1, step.Filter());
    analysis.BlobAnalysisRestoreImage();
    if (!analysis.BlobAnalysisFindObjects(0)) {
        // A failed search closes the analysis and stores 0, so later steps do not take up objects
        // from it.
        analysis.BlobAnalysisClose();
        step.SetFound(0);
        item.SetValid(false);
        return false;
    }
    // The objects are drawn only on a still picture, not with a live camera.
    if (!HasLiveCamera(Engine()))
        analysis.BlobAnalysisDrawAll();
    step.SetFound(analysis.BlobAnalysisObjectsFound());
    // Finding nothing passes. With fail-on-found set, a single object fails the step, yet the
    // calculation still returns true and the item stays valid.
    step.SetPassed(!(step.FailsOnFound() && step.Found() > 0));
    item.SetValid(true);
    return true;
}

bool CCountMeasureFeature::Run(CItem& item, RUN_STRUCT&) {
    return Calculation(item, true);
}

bool CCountMeasureFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    engine.AddSetupString(GetItemName());
    engine.AddSetupString(fmt::format("{} = {}", item.m_strName, CountStep{item}.Found()));
    return true;
}

}  // namespace kep
