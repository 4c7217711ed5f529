#include "app/blobpages/blob_setups.h"

#include <string>

#include "app/blobpages/blob_setting_page.h"
#include "app/shell/main_app.h"
#include "engine/measure/counting/count_steps.h"

namespace kep {
namespace {

CKEDoc* ProgramDocument() {
    return App().HasDocument() ? &App().Document() : nullptr;
}

}  // namespace

bool SetupCountStep(CEngine& engine, CFeature& /*feature*/, CItem& item) {
    CountStep step{item};
    CBlobSettingPage page{engine, ProgramDocument(), true};
    page.m_failOnFound = step.FailsOnFound();
    page.m_low = std::to_string(step.LowThreshold());
    page.m_high = std::to_string(step.HighThreshold());
    page.m_minBin = std::to_string(step.MinimumSize());
    page.m_maxBin = std::to_string(step.MaximumSize());
    page.m_background = step.BackgroundCheck();
    page.m_filter = step.Filter();
    page.m_left = step.DropsAt(ImageSide::Left);
    page.m_top = step.DropsAt(ImageSide::Top);
    page.m_right = step.DropsAt(ImageSide::Right);
    page.m_bottom = step.DropsAt(ImageSide::Bottom);
    CKESheet sheet{TextId::BlobAnalysis};
    sheet.AddPage(page);
    if (!sheet.DoModal())
        return false;
    step.SetFailsOnFound(page.m_failOnFound);
    step.SetThresholds(BlobNumber(page.m_low), BlobNumber(page.m_high));
    step.SetSizes(BlobNumber(page.m_minBin), BlobNumber(page.m_maxBin));
    step.SetBackgroundCheck(page.m_background);
    step.SetFilter(page.m_filter);
    // The other flags of the step are its own, and stay.
    step.SetDropsAt(ImageSide::Left, page.m_left);
    step.SetDropsAt(ImageSide::Top, page.m_top);
    step.SetDropsAt(ImageSide::Right, page.m_right);
    step.SetDropsAt(ImageSide::Bottom, page.m_bottom);
    return true;
}

}  // namespace kep
