// The comparison picture against the camera's: laid over it, subtracted from it, blinked with it
// or shown next to it, chosen once as the reference for later comparisons; and the magnifier over
// a frozen frame.
#include <algorithm>
#include <cstdlib>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "platform/text/text.h"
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

bool InComparison(const CKEDoc& doc) {
    return doc.GetImageMode() >= ImageMode::OverlayImage;
}

/// The reference chosen earlier serves without asking.
bool ChooseComparison(CKEDoc& doc, bool subtract) {
    return doc.IsReferenceSelected() || doc.SelectCompareImage(subtract);
}

/// Also shows the main toolbar again, which a maximised image may have hidden.
void LeaveComparison(CKEDoc& doc) {
    const bool laidOut = doc.GetImageMode() == ImageMode::Compare;
    doc.EndImageComparison();
    if (!laidOut)
        doc.MainFrame().HideMainToolBar(doc.IsImageMaximized());
}

/// One comparison mode takes over from another as if that had been left first, so that nothing
/// of its arrangement or of the camera's view stays behind.
void LeaveOtherComparison(CKEDoc& doc) {
    if (InComparison(doc))
        LeaveComparison(doc);
}

/// Overlay, subtract or compare: a second press leaves the mode, and otherwise it starts once the
/// picture is chosen.
void ToggleComparison(CKEDoc& doc, ImageMode mode) {
    if (doc.GetImageMode() == mode)
        return LeaveComparison(doc);
    doc.SendViewMessage(&ImageViewRole::StopBlink);
    const bool subtract = mode == ImageMode::Subtract;
    if (!ChooseComparison(doc, subtract) || (subtract && !doc.CaptureReferenceImage()))
        return;
    LeaveOtherComparison(doc);
    if (mode != ImageMode::Compare)
        return doc.StartOverlayMode(mode);
    doc.ShowCompareMode(true);
    doc.MainFrame().ShowPixelDialog(false, 0, 0);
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
    LeaveOtherComparison(doc);
    // Only a system without a camera freezes a frame first, and this one always has one: the
    // blink alternates with the live picture.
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
        doc.SetReferenceSelected(doc.SelectCompareImage(false));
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
        {CommandId::OverlayImage, [&doc] { ToggleComparison(doc, ImageMode::OverlayImage); },
         overlaid, in(ImageMode::OverlayImage)},
        {CommandId::SubtractImage, [&doc] { ToggleComparison(doc, ImageMode::Subtract); }, overlaid,
         in(ImageMode::Subtract)},
        {CommandId::CompareImage, [&doc] { ToggleComparison(doc, ImageMode::Compare); }, overlaid,
         in(ImageMode::Compare)},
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
