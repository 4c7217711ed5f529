// Changes of the still image: flipped, mirrored, inverted, made grey, corrected in colour, turned
// or given another size. A live camera's frame is frozen into the still image first, and camera 0
// shows the result.
#include <cmath>
#include <functional>
#include <optional>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/imaging/colour_dialogs.h"
#include "app/document/view_roles.h"
#include "app/frames/main_frame.h"
#include "app/frames/view_modes.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "app/ui/form/form_dialog.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"
#include "support/picture/dib_image.h"

namespace kep {

/// The new size of the still image, in pixels.
class CImageSizeDlg : public FormDialog {
public:
    CImageSizeDlg(Phrase caption, Size size)
        : FormDialog{caption}, m_width{size.width}, m_height{size.height} {
        SetLayout(Group{Id::ImageSize, Form{
                                           Field(Id::ImageWidthField, m_width).Spin(1, kLargest),
                                           Field(Id::ImageHeightField, m_height).Spin(1, kLargest),
                                       }});
    }

    Size GetSize() const { return {m_width, m_height}; }

private:
    static constexpr int kLargest = 32000;

    int m_width;
    int m_height;
};

/// How far to turn the still image, clockwise.
class CImageAngleDlg : public FormDialog {
public:
    CImageAngleDlg() : FormDialog{CommandId::RotateImage} {
        SetLayout(Column{
            Form{Field("Angle", m_degrees).Unit("degrees").Digits(2).Spin(-360, 360)},
            Check("Enlarge to keep the corners", m_grow),
        });
    }

    double m_degrees = 0;
    bool m_grow = true;
};

namespace {

/// Null when there is no picture to change.
CLeadImage* PrepareStillImage(CKEDoc& doc) {
    if (doc.Settings().IsLiveSource())
        doc.CaptureStillImage();
    CLeadImage& image = App().StillImage().GetImage();
    return image.IsEmpty() ? nullptr : &image;
}

void FinishStillImage(CKEDoc& doc) {
    App().StillImage().CopyToDib();
    doc.Engine().ChangeVision(CameraSlot::Still);
    if (doc.Settings().render3D)
        doc.SendViewMessage(&PartGraphicsRole::RenderStillImage);
}

void ChangeStillImage(CKEDoc& doc, const std::function<bool(CLeadImage&)>& change) {
    CLeadImage* image = PrepareStillImage(doc);
    if (!image || !change(*image))
        return;
    FinishStillImage(doc);
    doc.InvalidateView(Pane::Image);
}

void CorrectStillImageColour(CKEDoc& doc) {
    CColorCorrectionDlg dialog;
    if (!dialog.DoModal())
        return;
    ChangeStillImage(doc, [&dialog](CLeadImage& image) {
        return image.CorrectColor(dialog.Offset(0), dialog.Offset(1), dialog.Offset(2));
    });
    doc.UpdateAllViews(Hint::Overlay);
}

/// By the measure that the operator picks; the histogram follows.
void GreyStillImage(CKEDoc& doc) {
    CListSelectDlg list{TextId::GrayScale,
                        {Tr(Id::Luminance), Tr(Id::Intensity), Tr(TextId::Red), Tr(TextId::Green),
                         Tr(TextId::Blue)}};
    if (!list.DoModal() || list.m_index < 0 || list.m_index > 4)
        return;
    const auto measure = static_cast<GreyMeasure>(list.m_index);
    ChangeStillImage(doc, [measure](CLeadImage& image) { return image.GrayScale(measure); });
    doc.MainFrame().UpdateHistogram();
    doc.MainFrame().ShowAdjustmentDialog(false);
    doc.UpdateAllViews(Hint::Overlay);
}

/// The picture's size may change with it.
void ShowResizedStillImage(CKEDoc& doc) {
    FinishStillImage(doc);
    doc.Engine().ChangeImageSize();
    doc.SendViewMessage(&ImageViewRole::OnRefreshLayout);
    doc.UpdateAllViews(Hint::Display);
}

void RotateStillImage(CKEDoc& doc) {
    CLeadImage* image = PrepareStillImage(doc);
    if (!image)
        return;
    CImageAngleDlg dialog;
    if (!dialog.DoModal())
        return;
    {
        const WaitCursor waiting;
        image->Rotate(static_cast<int>(std::lround(dialog.m_degrees * 100)), dialog.m_grow);
    }
    ShowResizedStillImage(doc);
}

/// The pixel sizes may follow, so that a length measured in the picture stays the same.
void SizeStillImage(CKEDoc& doc, CommandId command, bool (CLeadImage::*sizeTo)(Size)) {
    CLeadImage* image = PrepareStillImage(doc);
    if (!image)
        return;
    const Size before = image->GetSize();
    CImageSizeDlg dialog{command, before};
    if (!dialog.DoModal())
        return;
    {
        const WaitCursor waiting;
        (image->*sizeTo)(dialog.GetSize());
    }
    ShowResizedStillImage(doc);

    const Size after = image->GetSize();
    if (after.width <= 0 || after.height <= 0 || after == before)
        return;
    if (ShowMessage(Tr(TextId::AskChangePixelSize), Buttons::YesNo, Severity::Question) !=
        Answer::Yes)
        return;
    CONTROL_STRUCT& control = doc.Engine().GetControl();
    control.pixelX *= static_cast<double>(before.width) / after.width;
    control.pixelY *= static_cast<double>(before.height) / after.height;
}

}  // namespace

void AddImageProcessCommands(CKEDoc& doc) {
    doc.AddCommands({
        {CommandId::FlipImage, [&doc] { ChangeStillImage(doc, &CLeadImage::Flip); }, IsEngineIdle},
        {CommandId::MirrorImage, [&doc] { ChangeStillImage(doc, &CLeadImage::Reverse); },
         IsEngineIdle},
        {CommandId::InvertImage, [&doc] { ChangeStillImage(doc, &CLeadImage::Invert); },
         IsEngineIdle},
        {CommandId::ColorCorrection, [&doc] { CorrectStillImageColour(doc); }, IsEngineIdle},
        {CommandId::ConvertToGrayscale, [&doc] { GreyStillImage(doc); }, IsEngineIdle},
        {CommandId::RotateImage, [&doc] { RotateStillImage(doc); }, IsEngineIdle},
        {CommandId::ResizeImage,
         [&doc] { SizeStillImage(doc, CommandId::ResizeImage, &CLeadImage::Resize); },
         IsEngineIdle},
        {CommandId::ResampleImage,
         [&doc] { SizeStillImage(doc, CommandId::ResampleImage, &CLeadImage::Resample); },
         IsEngineIdle},
    });
}

}  // namespace kep
