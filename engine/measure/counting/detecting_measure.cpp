/*
 * Runs the blob detection with the settings kept in a step and records how many objects it found
 * and whether that passes. Calculation loads the settings into the analysis, detects, and writes
 * the count back to the item; Run adds the saving of a part's picture. The analysis is reached
 * through the engine and not held here, so SavePartImage depends on the objects that the
 * Calculation just before it left there.
 */
#include "engine/measure/counting/detecting_measure.h"

#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/measure/counting/blob_picture.h"
#include "engine/measure/counting/count_steps.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kep {
namespace {

constexpr CountingKind kDetecting{
    .kind = StepKind::MeasureDetecting, .slot = NameSlot::Count, .results = 10, .setUpFirst = true};

}  // namespace

std::string ImageNameOfPart(std::string part) {
    // Each separator or colon becomes one underscore, so "A/B:1" gives "A_B_1" and the length
    // stays the same.
    std::ranges::replace_if(
        part, [](char c) { return c == '/' || c == '\\' || c == ':'; }, '_');
    return part;
}

CDetectingMeasureFeature::CDetectingMeasureFeature(CEngine& engine)
    : CCountingFeature(engine, kDetecting) {}

MeasurePickRule CDetectingMeasureFeature::NextPick(int picked) const {
    return {{KindBit::Area}, picked == 1 ? Next::Finish : Next::PickOrFinish, " (<= 1"};
}

void CDetectingMeasureFeature::Prepare(CItem& item) {
    DetectingStep step{item};
    step.SetThresholds(100, 150, 120);
    step.SetUnreadWords();
    step.SetSizes(2, 300);
    step.SetColourLimits(15);
    step.SetKeep(0.002, 0.025);
    step.SetPassed(true);
}

bool CDetectingMeasureFeature::Calculation(CItem& item, bool) {
    CEngine& engine = Engine();
    DetectingStep step{item};
    CAnalysisVision& analysis = StartBlobAnalysis(engine, 1, true);
    analysis.BlobAnalysisSetThreshold(static_cast<int>(step.LowThreshold()),
                                      static_cast<int>(step.HighThreshold()),
                                      static_cast<int>(step.ExtraThreshold()));
    analysis.BlobAnalysisSetBinZize(step.MinimumSize(), step.MaximumSize());
    analysis.BlobAnalysisSetSetting(0, step.BackgroundCheck());
    analysis.BlobAnalysisSetSetting(1, step.Filter());
    analysis.BlobAnalysisSetSetting(2, step.ThresholdType());
    analysis.BlobAnalysisSetRGB(step.ColourLimit(0), step.ColourLimit(1), step.ColourLimit(2));
    // The keep size is stored as a length and divided by the pixel size to get pixels: 0.002 at
    // 0.0005 per pixel is 4.
    analysis.BlobAnalysisSetParameter(1, step.KeepSize() / engine.GetControl().pixelX);
    analysis.BlobAnalysisSetParameter(2, step.Ratio());

    const int mode = (step.Keeps() ? CAnalysisVision::kKeepDark : 0) +
                     (step.LocalThreshold() ? CAnalysisVision::kLocalThreshold : 0) +
                     (engine.GetMode() == WorkMode::Idle ? CAnalysisVision::kWhileIdle : 0);
    const bool detected = analysis.BlobAnalysisDetectObjects(mode);
    // Only a failed detection is closed here. After a successful one the objects must stay
    // readable, for SavePartImage and for a step that measures the count later.
    if (!detected)
        analysis.BlobAnalysisClose();
    // Done before the result is looked at, so that the image is restored on the failing path too.
    analysis.BlobAnalysisRestoreImage();
    item.SetValid(detected);
    if (!detected) {
        // Clears the count of an earlier calculation, which GetSetup would otherwise go on
        // listing.
        step.SetFound(0);
        return false;
    }
    step.SetFound(analysis.BlobAnalysisObjectsFound());
    // With the switch on, a single found object fails the step and none passes it; with the switch
    // off, it passes whatever the count.
    step.SetPassed(!(step.FailsOnFound() && step.Found() > 0));
    return true;
}

bool CDetectingMeasureFeature::Run(CItem& item, RUN_STRUCT&) {
    if (!Calculation(item, true))
        return false;
    const DetectingStep step{item};
    if (step.SavesImage() && step.Found() > 0)
        SavePartImage();
    return true;
}

void CDetectingMeasureFeature::SavePartImage() {
    CEngine& engine = Engine();
    const CAnalysisVision& analysis = engine.GetAnalysisImage().GetAnalysis();
    // The diagonal of the box about object 0, the only object looked at: projections of 3 and 4
    // give 5. A diagonal equal to the minimum size still saves the picture.
    const double size = std::hypot(analysis.BlobAnalysisObjectXAxisProjection(0),
                                   analysis.BlobAnalysisObjectYAxisProjection(0));
    double minimum = 0, maximum = 0;
    analysis.BlobAnalysisGetBinSize(minimum, maximum);
    if (minimum > size)
        return;
    if (const auto part = engine.GetActiveRunMatrixPart())
        engine.SaveImage(ImageNameOfPart(*part), SaveImageMode::NumberedCamera);
}

// Leaves out the calculation of the inherited version. While teaching, EndTeach calculates as soon
// as this returns true, so calculating here as well would run the detection twice.
bool CDetectingMeasureFeature::Setup(CItem& item) {
    const CItem before = item;
    if (AskSetup(item))
        return true;
    item = before;
    return false;
}

bool CDetectingMeasureFeature::GetSetup(CItem& item, int) {
    CEngine& engine = Engine();
    engine.ClearSetupArray();
    engine.AddSetupString(GetItemName());
    engine.AddSetupString(fmt::format("{} = {}", item.m_strName, DetectingStep{item}.Found()));
    return true;
}

}  // namespace kep
