/*
 * Takes the detection settings as text and choices, and on Find hands them to the engine's shared
 * image analysis, then shows the number of objects. Find first gets a picture, either a fresh
 * camera frame or the still image put back as it was, then starts the analysis, passes the
 * settings, detects and draws. The base page supplies the buttons, the live flag and the count of
 * Finds that decides whether there is an image to restore.
 */
#include "app/blobpages/blob_detect_page.h"

#include "app/blobpages/blob_setting_page.h"
#include "app/document/document.h"
#include "app/shell/main_app.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {

CBlobDetectPage::CBlobDetectPage(CEngine& engine, CKEDoc* doc, bool stepMode)
    : CBlobPage{engine, doc, stepMode} {
    // Builds an entry from a translated word and a filter size, such as the word for Average
    // followed by " 3".
    const auto withSize = [](TextId word, const char* size) { return Phrase(word) + size; };
    SetLayout(Column{
        Form{
            Readout(Id::Count, [this] { return m_count; }),
            Field(Id::LowThreshold, m_low).Accepts(Mask::Decimal),
            Field(Id::HighThreshold, m_high).Accepts(Mask::Decimal),
            Field(Id::ExtraThreshold, m_extra).Accepts(Mask::Decimal),
            Field(Id::MinBinSize, m_minBin).Accepts(Mask::Digits),
            Field(Id::MaxBinSize, m_maxBin).Accepts(Mask::Digits),
            Choice(Id::CheckBackground, m_background, {TextId::None, TextId::Dark, TextId::Bright}),
            Choice(Id::Filter, m_filter,
                   {TextId::None, withSize(TextId::Average, " 3"), withSize(TextId::Average, " 5"),
                    withSize(TextId::Medium, " 3"), withSize(TextId::Medium, " 5")}),
            Choice(Id::Type, m_type, {"RGB"}),
            Field(Id::RedGreen, m_redGreen).Accepts(Mask::Digits),
            Field(Id::GreenBlue, m_greenBlue).Accepts(Mask::Digits),
            Field(Id::BlueRed, m_blueRed).Accepts(Mask::Digits),
            Choice(Id::ThresholdType, m_thresholdType,
                   {Id::Fixed, TextId::Dynamic, Phrase(TextId::Dynamic) + " 1"}),
            Field(Id::Ratio, m_ratio),
        },
        Row{Check(Id::KeepBlack, m_keepBlack), Field("KeepSize", m_keepSize).Unlabelled()},
        Check(Id::LocalThreshold, m_local),
        Check(Id::SaveImage, m_saveImage),
        KeepOrFail(),
        FindButtons([this] { Find(); }),
    });
}

// The order matters: picture, start, settings, detection, drawing, and then the count, which is
// read from the finished detection.
void CBlobDetectPage::Find() {
    CAnalysisVision& analysis = m_engine.GetAnalysisImage().GetAnalysis();
    if (m_live) {
        // A single frame, into a picture that is made anew only when the camera's size changed.
        if (CVision* camera = m_engine.Vision())
            camera->Snap();
        CopyCameraFrame(m_engine);
    } else if (m_finds > 0) {
        // An earlier Find has worked on this still image, so it is put back first; otherwise the
        // new detection would start from the earlier result. The first Find has nothing to put
        // back, and a live Find has just taken a new frame.
        analysis.BlobAnalysisRestoreImage();
    }
    ++m_finds;
    // Starting the analysis forgets its settings, so they are passed after it.
    analysis.BlobAnalysisInit(1);
    analysis.BlobAnalysisSetThreshold(BlobNumber(m_low), BlobNumber(m_high), BlobNumber(m_extra));
    analysis.BlobAnalysisSetBinZize(BlobNumber(m_minBin), BlobNumber(m_maxBin));
    // The choices are passed as the index of their entry, so the order of the entries in the
    // layout is part of the meaning: filter 2 is Average 5 and filter 3 is Medium 3.
    analysis.BlobAnalysisSetSetting(0, m_background);
    analysis.BlobAnalysisSetSetting(1, m_filter);
    analysis.BlobAnalysisSetSetting(2, m_thresholdType);
    analysis.BlobAnalysisSetRGB(BlobNumber(m_redGreen), BlobNumber(m_greenBlue),
                                BlobNumber(m_blueRed));
    const CONTROL_STRUCT& control = m_engine.GetControl();
    // The width of one pixel in the shown unit, as the keep size is typed in that unit.
    const double pixel = control.unitFactor * control.pixelX;
    // The analysis gets the size in pixels. With unitFactor 25.4 and pixelX 0.001, a pixel is
    // 0.0254 wide and a typed 0.508 becomes 20 pixels. A pixelX of 0 would divide by zero, so the
    // size is then passed as 0.
    analysis.BlobAnalysisSetParameter(1, control.pixelX > 0 ? ToDouble(m_keepSize) / pixel : 0);
    analysis.BlobAnalysisSetParameter(2, ToDouble(m_ratio));
    // kWhileIdle is set for each Find from this page; the two check boxes add their own flags to
    // it.
    const int mode = CAnalysisVision::kWhileIdle | (m_keepBlack ? CAnalysisVision::kKeepDark : 0) |
                     (m_local ? CAnalysisVision::kLocalThreshold : 0);
    analysis.BlobAnalysisDetectObjects(mode);
    analysis.BlobAnalysisDrawAll();
    m_count = std::to_string(analysis.BlobAnalysisObjectsFound());
    Refresh();
    Redraw(Hint::Display);
}

}  // namespace kep
