// The comparison picture against the camera's: laid over it, subtracted from it or blinked with
// it, chosen once as the reference for later comparisons; and the magnifier over a frozen frame.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/frames/main_frame.h"
#include "app/imaging/overlay_image_dialog.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"
#include "support/picture/image_difference.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr double kShortestBlink = 0.03;
constexpr int kComparisonBits = 24;

/// Cameras of these kinds keep no frame of their own; the picture is frozen before it is used.
bool KeepsNoFrame(const CVision& camera) {
    const int kind = camera.GetClearType();
    return kind == 10 || kind == 20;
}

/// The engine is idle and on line, and nothing holds the image view.
bool IsFree(const CKEDoc& doc) {
    return IsEngineIdle() && !doc.IsImageModeActive() && !doc.Engine().IfOffline();
}

bool InComparison(const CKEDoc& doc) {
    return doc.GetImageMode() >= ImageMode::OverlayImage;
}

/// The picture comes from a file or from the camera, as the operator says in the dialog, with
/// its density and, for a subtraction, how the difference is shown. False when refused.
bool SelectCompareImage(CKEDoc& doc, bool subtract) {
    CSystemSettings& settings = doc.Settings();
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
        if (!picture.Open(*file, kComparisonBits)) {
            ShowMessage(Tr(TextId::FailToOpen), Buttons::Ok, Severity::Warning);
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

/// The reference chosen earlier serves without asking.
bool ChooseComparison(CKEDoc& doc, bool subtract) {
    return doc.IsReferenceSelected() || SelectCompareImage(doc, subtract);
}

/// The camera's frame less the comparison picture, shifted by the offset of the settings.
/// False, with a message, when the depths differ.
bool CaptureReferenceImage(CKEDoc& doc) {
    CLeadImage frame;
    if (!doc.CaptureImage(frame, {}, false))
        return false;
    const CSystemSettings& settings = doc.Settings();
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

void LeaveComparison(CKEDoc& doc) {
    if (doc.GetImageMode() == ImageMode::Blink)
        doc.SendViewMessage(&ImageViewRole::StopBlink);
    doc.SetImageMode(ImageMode::None);
    doc.MainFrame().HideMainToolBar(doc.IsImageMaximized());
    doc.MainFrame().ShowOffsetDialog(false);
    doc.UpdateAllViews(Hint::Overlay);
}

void EnterComparison(CKEDoc& doc, ImageMode mode) {
    doc.SetImageMode(mode);
    doc.UpdateAllViews(Hint::Overlay);
    doc.MainFrame().ShowPixelDialog(false, 0, 0);
    doc.MainFrame().ShowOffsetDialog(true);
}

void ToggleOverlay(CKEDoc& doc) {
    if (doc.GetImageMode() == ImageMode::OverlayImage)
        return LeaveComparison(doc);
    doc.SendViewMessage(&ImageViewRole::StopBlink);
    if (ChooseComparison(doc, false))
        EnterComparison(doc, ImageMode::OverlayImage);
}

void ToggleSubtract(CKEDoc& doc) {
    if (doc.GetImageMode() == ImageMode::Subtract)
        return LeaveComparison(doc);
    doc.SendViewMessage(&ImageViewRole::StopBlink);
    if (!ChooseComparison(doc, true) || !CaptureReferenceImage(doc))
        return;
    EnterComparison(doc, ImageMode::Subtract);
}

void ToggleBlink(CKEDoc& doc) {
    if (doc.GetImageMode() == ImageMode::Blink)
        return LeaveComparison(doc);
    if (!ChooseComparison(doc, false))
        return;
    CInputDlg input{Tr(TextId::EnterBlinkTime)};
    input.m_text = Printf("%5.2f", doc.GetBlinkInterval());
    if (!input.DoModal()) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    doc.SetBlinkInterval(std::max(std::atof(input.m_text.c_str()), kShortestBlink));
    if (doc.Settings().IsLiveSource() && KeepsNoFrame(App().Camera()))
        App().SendCommand(CommandId::CaptureImage);
    doc.SetImageMode(ImageMode::Blink);
    doc.MainFrame().ShowPixelDialog(false, 0, 0);
    doc.MainFrame().ShowOffsetDialog(true);
    doc.SendViewMessage(&ImageViewRole::StartBlink);
}

/// A second press forgets the reference, and the next comparison asks for its picture again.
void ToggleReference(CKEDoc& doc) {
    if (doc.IsReferenceSelected())
        doc.SetReferenceSelected(false);
    else
        doc.SetReferenceSelected(SelectCompareImage(doc, false));
}

/// The magnifier looks at the frame of the moment it is opened.
void ToggleEnlarge(CKEDoc& doc) {
    CVision& camera = App().Camera();
    camera.Snap();
    CLeadImage& enlarge = doc.GetEnlargeImage();
    enlarge.Create(camera.GetImageSize(), kComparisonBits);
    if (doc.IsEnlargeMode() && doc.Settings().IsLiveSource() && KeepsNoFrame(camera))
        App().SendCommand(CommandId::CaptureImage);
    const Rect whole = Rect::Of(enlarge.GetSize());
    if (!camera.FillBitmap(enlarge.AccessBitmap(), whole, kComparisonBits))
        enlarge.Kill();
    doc.SetEnlargeMode(!doc.IsEnlargeMode());
    doc.UpdateAllViews(Hint::Overlay);
    camera.Grab();
}

}  // namespace

void AddComparisonCommands(CKEDoc& doc) {
    const auto overlaid = [&doc] {
        return IsFree(doc) || (InComparison(doc) && !doc.IsImageMaximized());
    };
    const auto in = [&doc](ImageMode mode) {
        return [&doc, mode] { return doc.GetImageMode() == mode; };
    };
    doc.AddCommands({
        {CommandId::OverlayImage, [&doc] { ToggleOverlay(doc); }, overlaid,
         in(ImageMode::OverlayImage)},
        {CommandId::SubtractImage, [&doc] { ToggleSubtract(doc); }, overlaid,
         in(ImageMode::Subtract)},
        {CommandId::BlinkImage, [&doc] { ToggleBlink(doc); },
         [&doc] { return IsFree(doc) || InComparison(doc); }, in(ImageMode::Blink)},
        {CommandId::ReferenceImage, [&doc] { ToggleReference(doc); },
         [&doc] { return IsEngineIdle() && doc.GetImageMode() == ImageMode::None; },
         [&doc] { return doc.IsReferenceSelected(); }},
        {CommandId::EnlargeImage, [&doc] { ToggleEnlarge(doc); },
         [&doc] { return IsFree(doc) || doc.IsEnlargeMode(); },
         [&doc] { return doc.IsEnlargeMode(); }},
    });
}

}  // namespace kep
