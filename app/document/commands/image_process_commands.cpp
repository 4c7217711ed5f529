// Changes of the still image: filtered, recoloured, flipped, turned, leant or given another size.
// A live camera's frame is frozen into the still image first, and camera 0 shows the result.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/imaging/colour_dialogs.h"
#include "app/document/view_roles.h"
#include "app/frames/main_frame.h"
#include "app/frames/view_modes.h"
#include "app/imaging/image_process_dialogs.h"
#include "app/shell/system_settings.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "app/ui/form/form_dialog.h"
#include "app/ui/language/phrase.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"
#include "support/picture/dib_image.h"
#include "support/picture/picture_filters.h"

namespace kep {

namespace {

// Rotate and Shear take the angle as a whole number of hundredths of a degree. Rounding matters
// because a product can land just under the whole number: 0.29 * 100 is 28.999999999999996 in a
// double, which a plain cast would cut to 28 and lround makes 29.
int Hundredths(double degrees) {
    return static_cast<int>(std::lround(degrees * 100));
}

/// Null when there is no picture to change.
CLeadImage* PrepareStillImage(CKEDoc& doc) {
    if (doc.Settings().IsLiveSource())
        doc.CaptureStillImage();
    // The pointer leads into the application's own still image, not to a copy, so edits through it
    // happen in place and the caller must not free it. Emptiness is tested after the capture, so a
    // frame just frozen counts as a picture.
    CLeadImage& image = App().StillImage().GetImage();
    return image.IsEmpty() ? nullptr : &image;
}

// Called once the picture has been edited in place. CopyToDib carries the edit over to the DIB
// before the engine is turned to the still slot, and the 3D view is told last, when both are up to
// date.
void FinishStillImage(CKEDoc& doc) {
    App().StillImage().CopyToDib();
    doc.Engine().ChangeVision(CameraSlot::Still);
    if (doc.Settings().render3D)
        doc.SendViewMessage(&PartGraphicsRole::RenderStillImage);
}

// The common path for edits that need no new layout; ShowResizedStillImage serves those that do.
// `change` reports false for Cancel as well as for failure, and then the DIB, the engine's camera
// slot and the image pane are left alone. A live source has already been frozen by that time.
void ChangeStillImage(CKEDoc& doc, const std::function<bool(CLeadImage&)>& change) {
    CLeadImage* image = PrepareStillImage(doc);
    if (!image || !change(*image))
        return;
    FinishStillImage(doc);
    doc.InvalidateView(Pane::Image);
}

void CorrectStillImageColour(CKEDoc& doc) {
    CColorCorrectionDlg dialog;
    // The question comes before PrepareStillImage, so Cancel leaves a live source running.
    if (!dialog.DoModal())
        return;
    // Capturing the dialog by reference works because ChangeStillImage calls the function before
    // it returns, while the dialog still exists.
    ChangeStillImage(doc, [&dialog](CLeadImage& image) {
        return image.CorrectColor(dialog.Offset(0), dialog.Offset(1), dialog.Offset(2));
    });
    doc.UpdateAllViews(Hint::Overlay);
}

/// By the measure that the operator picks; the histogram follows.
void GreyStillImage(CKEDoc& doc) {
    // The row number is cast straight to GreyMeasure, so the rows must keep the order of its
    // values: Red, the third row, gives 2. A row added here also needs the upper limit of 4
    // raised.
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
    // The engine must be on the still slot before ChangeImageSize, so that the size it takes up is
    // that of the changed picture. The layout is refreshed next, and the views are redrawn to it
    // last.
    FinishStillImage(doc);
    doc.Engine().ChangeImageSize();
    doc.SendViewMessage(&ImageViewRole::OnRefreshLayout);
    doc.UpdateAllViews(Hint::Display);
}

/// Turned or leant, the picture may change its size.
void AngleStillImage(CKEDoc& doc, int mode) {
    // Here the picture is prepared before the question, so a live source stays frozen even after
    // Cancel, and without a picture nothing is asked.
    CLeadImage* image = PrepareStillImage(doc);
    if (!image)
        return;
    DlgAngle dialog{mode};
    if (!dialog.DoModal())
        return;
    bool changed = false;
    {
        // The inner scope takes the wait cursor away before the views are laid out again.
        const WaitCursor waiting;
        const int angle = Hundredths(dialog.m_degrees);
        changed = mode == DlgAngle::kShear ? image->Shear(angle, dialog.m_direction == 0)
                                           : image->Rotate(angle, dialog.m_grow);
    }
    if (changed)
        ShowResizedStillImage(doc);
}

/// A filter whose one number the operator picks, starting at `value`.
std::function<bool(CLeadImage&)> ChangedBy(int dialog, bool (CLeadImage::*change)(int),
                                           int value = 2) {
    // Everything is captured by value because the function is kept in the command table long after
    // ChangedBy has returned. A new dialog is built on each run, so it starts from `value` again
    // and not from the last number picked.
    return [=](CLeadImage& image) {
        DlgChange ask{dialog, value};
        if (!ask.DoModal())
            return false;
        // Set only after the dialog has closed, so that the operator doesn't answer under a wait
        // cursor.
        const WaitCursor waiting;
        return (image.*change)(ask.m_value);
    };
}

bool CorrectGamma(CLeadImage& image) {
    DlgGamma dialog{2};
    return dialog.DoModal() && image.GammaCorrect(dialog.m_gamma);
}

bool AddSomeNoise(CLeadImage& image) {
    DlgNoise dialog{image.GetBits() == 24, 0, 0};
    return dialog.DoModal() && image.AddNoise(dialog.m_amount, dialog.m_channel);
}

bool EmbossEdges(CLeadImage& image) {
    DlgEmboss dialog{0, 0};
    return dialog.DoModal() && image.Emboss(dialog.m_direction, dialog.m_depth);
}

bool DetectIntensity(CLeadImage& image) {
    DlgDualRange dialog{CommandId::IntensityDetect, 0, 255};
    // The two limits may be picked crossed: 200 as low and 50 as high are passed on as 50 and 200.
    return dialog.DoModal() && image.IntensityDetect(std::min(dialog.m_low, dialog.m_high),
                                                     std::max(dialog.m_low, dialog.m_high));
}

/// The Laplacian edges of the picture, added to it.
bool EnhanceEdges(CLeadImage& image) {
    constexpr int kEdges = static_cast<int>(SpatialKernel::Laplacian8);
    // The filter runs on a copy because Combine needs the unfiltered picture to add the edges to.
    // If the copy or the filter fails, the picture itself is untouched.
    CLeadImage edges;
    return edges.Copy(image) && edges.DoSpatialFilter(kEdges) && image.Combine(edges, kCombineAdd);
}

/// The corrections run on the analysis's own copy of the picture, which then replaces it.
bool FlattenField(CLeadImage&) {
    constexpr int kRadius = 5;
    // The argument goes unnamed because the work reaches the picture through the same still image
    // that PrepareStillImage hands out. These steps therefore suit only that picture, not any
    // other CLeadImage.
    CAnalysisVision& analysis = App().StillImage().GetAnalysis();
    return analysis.LeadCopyToGRXImage(0) && analysis.FlatFieldCorrection(0, kRadius) &&
           analysis.LeadCopyFromGRXImage(0);
}

bool CorrectInterlace(CLeadImage&) {
    constexpr int kShift = -4;
    // The picture goes in as image 0 and the result is fetched from image 1, whereas FlattenField
    // uses 0 both ways.
    CAnalysisVision& analysis = App().StillImage().GetAnalysis();
    return analysis.LeadCopyToGRXImage(0) && analysis.InterlaceOffsetCorrection(0, kShift, 0) &&
           analysis.LeadCopyFromGRXImage(1);
}

/// The pixel sizes may follow, so that a length measured in the picture stays the same.
void SizeStillImage(CKEDoc& doc, CommandId command, bool (CLeadImage::*sizeTo)(Size)) {
    CLeadImage* image = PrepareStillImage(doc);
    if (!image)
        return;
    // Kept by value, since sizing changes the picture in place and the old size is needed for the
    // ratio below.
    const Size before = image->GetSize();
    DlgSize dialog{command, before};
    if (!dialog.DoModal())
        return;
    {
        const WaitCursor waiting;
        (image->*sizeTo)(dialog.GetSize());
    }
    ShowResizedStillImage(doc);

    const Size after = image->GetSize();
    // An unchanged size needs no new pixel sizes, and a zero one would be divided by below.
    if (after.width <= 0 || after.height <= 0 || after == before)
        return;
    if (ShowMessage(Tr(TextId::AskChangePixelSize), Buttons::YesNo, Severity::Question) !=
        Answer::Yes)
        return;
    CONTROL_STRUCT& control = doc.Engine().GetControl();
    // Halving a width of 1000 to 500 turns a pixelX of 0.01 into 0.02, so a feature once 200
    // pixels wide and now 100 still measures 2. The cast keeps the ratio from being an integer
    // division, which would give 0 for any enlargement.
    control.pixelX *= static_cast<double>(before.width) / after.width;
    control.pixelY *= static_cast<double>(before.height) / after.height;
    // What the views drew while the question waited is measured with the old sizes.
    doc.UpdateAllViews(Hint::Display);
}

/// Outside a run, on a picture that nothing is compared with; a CAD drawing may lie over it only
/// on the overlay surface.
bool MayProcessImage(const CKEDoc& doc) {
    const ImageMode mode = doc.GetImageMode();
    return doc.Engine().GetMode() != WorkMode::Run &&
           (mode == ImageMode::None ||
            (mode == ImageMode::CadOverlay && doc.Settings().videoOverlayInUse));
}

/// Free, or where the enlarged picture is the one to change.
bool MayCorrectColours(const CKEDoc& doc) {
    return IsFree(doc) || doc.IsEnlargeMode();
}

}  // namespace

void AddImageProcessCommands(CKEDoc& doc) {
    // The commands hold the document by reference, so it must outlive them.
    const auto mayProcess = [&doc] { return MayProcessImage(doc); };
    const auto mayCorrect = [&doc] { return MayCorrectColours(doc); };
    doc.AddCommands({
        {CommandId::FlipImage, [&doc] { ChangeStillImage(doc, &CLeadImage::Flip); }, mayProcess},
        {CommandId::MirrorImage, [&doc] { ChangeStillImage(doc, &CLeadImage::Reverse); },
         mayProcess},
        {CommandId::InvertImage, [&doc] { ChangeStillImage(doc, &CLeadImage::Invert); },
         mayProcess},
        {CommandId::ColorCorrection, [&doc] { CorrectStillImageColour(doc); }, mayCorrect},
        {CommandId::ConvertToGrayscale, [&doc] { GreyStillImage(doc); }, mayCorrect},
        {CommandId::RotateImage, [&doc] { AngleStillImage(doc, DlgAngle::kRotate); }, mayProcess},
        {CommandId::ResizeImage,
         [&doc] { SizeStillImage(doc, CommandId::ResizeImage, &CLeadImage::Resize); }, mayProcess},
        {CommandId::ResampleImage,
         [&doc] { SizeStillImage(doc, CommandId::ResampleImage, &CLeadImage::Resample); },
         mayProcess},
        {CommandId::ShearImage, [&doc] { AngleStillImage(doc, DlgAngle::kShear); }, mayProcess},
    });
    // `process` is captured by value, since the argument is often a temporary that is gone before
    // the command first runs.
    const auto change = [&doc](const std::function<bool(CLeadImage&)>& process) {
        return [&doc, process] { ChangeStillImage(doc, process); };
    };
    // For the changes that ask nothing first.
    const auto waiting = [](const std::function<bool(CLeadImage&)>& work) {
        // Changes that open a dialog set their own cursor or none; wrapped in this, they would
        // show the wait cursor during the question.
        return [work](CLeadImage& image) {
            const WaitCursor busy;
            return work(image);
        };
    };
    const auto family = [](FilterFamily family) {
        return [family](CLeadImage& image) { return SpatialFilter(image, family); };
    };
    // The number given to ChangedBy selects what DlgChange asks, so it must stay paired with its
    // filter. Solarize starts at 0, the others at the default of 2.
    doc.AddCommands({
        {CommandId::Median, change(ChangedBy(0, &CLeadImage::MedianFilter)), mayProcess},
        {CommandId::Average, change(ChangedBy(1, &CLeadImage::AverageFilter)), mayProcess},
        {CommandId::Posterize, change(ChangedBy(2, &CLeadImage::PosterizeFilter)), mayProcess},
        {CommandId::Sharpen, change(ChangedBy(3, &CLeadImage::Sharpen)), mayProcess},
        {CommandId::Brightness, change(ChangedBy(4, &CLeadImage::Brightness)), mayProcess},
        {CommandId::Contrast, change(ChangedBy(5, &CLeadImage::Contrast)), mayProcess},
        {CommandId::HistoContrast, change(ChangedBy(6, &CLeadImage::HistoContrast)), mayProcess},
        {CommandId::Hue, change(ChangedBy(7, &CLeadImage::Hue)), mayProcess},
        {CommandId::Saturation, change(ChangedBy(8, &CLeadImage::Saturation)), mayProcess},
        {CommandId::Mosaic, change(ChangedBy(9, &CLeadImage::Mosaic)), mayProcess},
        {CommandId::Solarize, change(ChangedBy(10, &CLeadImage::Solarize, 0)), mayProcess},
        {CommandId::GammaCorrect, change(CorrectGamma), mayProcess},
        {CommandId::DeskewImage, change(waiting(&CLeadImage::Deskew)), mayProcess},
        {CommandId::AddNoise, change(AddSomeNoise), mayProcess},
        {CommandId::Emboss, change(EmbossEdges), mayProcess},
        {CommandId::EdgeEnhance, change(waiting(EnhanceEdges)), mayProcess},
        {CommandId::HistogramEqualize, change(waiting(&CLeadImage::HistoEqualize)), mayProcess},
        {CommandId::IntensityDetect, change(DetectIntensity), mayProcess},
        {CommandId::Gradient, change(family(FilterFamily::Gradient)), mayProcess},
        {CommandId::Laplacian, change(family(FilterFamily::Laplacian)), mayProcess},
        {CommandId::LineSegment, change(family(FilterFamily::LineSegment)), mayProcess},
        {CommandId::Prewitt, change(family(FilterFamily::Prewitt)), mayProcess},
        {CommandId::ShiftAndDifference, change(family(FilterFamily::ShiftAndDifference)),
         mayProcess},
        {CommandId::Sobel, change(family(FilterFamily::Sobel)), mayProcess},
        {CommandId::FlatFieldCorrection, change(waiting(FlattenField)), IsEngineIdle},
        {CommandId::InterlaceCorrection, change(waiting(CorrectInterlace)), IsEngineIdle},
    });
}

}  // namespace kep
