#include "app/document/imaging/comparison_facet.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/document/document.h"
#include "app/frames/cameras.h"
#include "app/frames/main_frame.h"
#include "app/imaging/overlay_image_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "platform/ui/desktop.h"
#include "support/picture/image_difference.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr int kComparisonBits = 24;

}  // namespace

bool ComparisonFacet::SelectCompareImage(bool subtract) {
    CKEDoc& doc = Doc();
    CSystemSettings& settings = Settings();
    COverlayImageDlg dialog{subtract ? 1 : 0};
    dialog.m_source = doc.GetStepImageSource();
    dialog.m_density = doc.GetOverlayLevel();
    dialog.m_changeOffset = settings.vision.shiftReference;
    dialog.m_display = settings.vision.subtractType;
    dialog.m_threshold = settings.vision.subtractThreshold;
    if (!dialog.DoModal()) {
        doc.UpdateAllViews(Hint::Overlay);
        return false;
    }
    doc.SetStepImageSource(dialog.m_source);
    doc.SetOverlayLevel(dialog.m_density);
    settings.vision.shiftReference = dialog.m_changeOffset;
    settings.vision.subtractType = std::max(dialog.m_display, 0);
    settings.vision.subtractThreshold = dialog.m_threshold;

    CLeadImage picture;
    if (dialog.m_source == COverlayImageDlg::kBitmapFile) {
        const std::optional<std::filesystem::path> file = Desktop::Current().ChooseFile({
            .purpose = FileRequest::Purpose::Open,
            .filter = "Image Files (*.jpg;*.bmp;*.tif)|*.jpg;*.bmp;*.tif||",
            .folder = doc.GetProgramFolder(),
        });
        if (!file) {
            doc.UpdateAllViews(Hint::Overlay);
            return false;
        }
        if (std::string cause; !picture.Open(*file, kComparisonBits, cause)) {
            TellFileFailed(TextId::FailToOpen, *file, cause);
            return false;
        }
    } else if (!doc.CaptureImage(picture, {}, false)) {
        return false;
    }
    if (picture.GetBits() != 8 && picture.GetBits() != kComparisonBits) {
        ShowMessage(Tr(TextId::UnsupportedImageDepth), Buttons::Ok, Severity::Warning);
        return false;
    }
    doc.GetComparisonImage() = picture;
    doc.UpdateAllViews(Hint::Overlay);
    return true;
}

bool ComparisonFacet::CaptureReferenceImage() {
    CKEDoc& doc = Doc();
    CLeadImage frame;
    if (!doc.CaptureImage(frame, {}, false))
        return false;
    const CSystemSettings& settings = Settings();
    const Picture& reference = doc.GetComparisonImage().GetPicture();
    Picture difference = frame.GetPicture();
    const DifferenceRule rule{
        .display = static_cast<DifferenceDisplay>(std::clamp(settings.vision.subtractType, 0, 2)),
        .threshold = settings.vision.subtractThreshold,
        .shift = settings.vision.referenceShift,
    };
    if (!SubtractReference(difference, reference, rule)) {
        ShowMessage(Tr(TextId::ImageDepthsDiffer), Buttons::Ok, Severity::Warning);
        return false;
    }
    doc.GetReferenceImage() = doc.GetComparisonImage();
    doc.GetDifferenceImage().SetPicture(std::move(difference));
    return true;
}

void ComparisonFacet::RefreshSubtractImage() {
    if (Doc().GetImageMode() == ImageMode::Subtract)
        CaptureReferenceImage();
    Doc().UpdateAllViews(Hint::Display);
}

// A camera that shows its own video lays the picture over it itself; the image view does it for
// the others.
void ComparisonFacet::StartOverlayMode(ImageMode mode) {
    CKEDoc& doc = Doc();
    doc.SetImageMode(mode);
    if (CVision& camera = App().Camera(); DrawsItself(camera)) {
        camera.SetReferenceImage(doc.GetComparisonImage().GetPicture().View());
        camera.Start(mode == ImageMode::Subtract ? CameraActivity::ViewDifference
                                                 : CameraActivity::ViewOverlaid);
    }
    doc.UpdateAllViews(Hint::Overlay);
    MainFrame().ShowPixelDialog(false, 0, 0);
    MainFrame().ShowOffsetDialog(true);
}

void ComparisonFacet::EndOverlayMode() {
    CKEDoc& doc = Doc();
    doc.SetImageMode(ImageMode::None);
    if (CVision& camera = App().Camera(); DrawsItself(camera))
        camera.Stop(CameraActivity::ViewLive);
    doc.UpdateAllViews(Hint::Overlay);
    MainFrame().ShowOffsetDialog(false);
}

// The two pictures are compared pixel for pixel, so the camera's is shown at 1:1.
void ComparisonFacet::ShowCompareMode(bool on) {
    Doc().SetImageMode(on ? ImageMode::Compare : ImageMode::None);
    MainFrame().OnZoom11();
    MainFrame().ArrangeWindows();
    Doc().UpdateAllViews(Hint::Overlay);
}

void ComparisonFacet::EndImageComparison() {
    switch (Doc().GetImageMode()) {
    case ImageMode::Compare: return ShowCompareMode(false);
    case ImageMode::Blink: Doc().SendViewMessage(&ImageViewRole::StopBlink); [[fallthrough]];
    case ImageMode::OverlayImage:
    case ImageMode::Subtract: return EndOverlayMode();
    default: return;
    }
}

}  // namespace kep
