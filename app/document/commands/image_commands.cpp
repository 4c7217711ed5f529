// Where the measured picture comes from, and saving it.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/frames/main_frame.h"
#include "app/setup/collection_dialogs.h"
#include "app/setup/image_source_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"
#include "platform/ui/desktop.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

bool HasLiveCamera() {
    return App().LiveCamera().GetType() != CameraType::StillPicture;
}

/// Where the picture shown came from, else the last one saved, else the installation's pictures.
std::filesystem::path ImageFolder(const CKEDoc& doc) {
    const VisionSettings& vision = App().Settings().vision;
    std::error_code error;
    if (const auto shown = RealPath(vision.imagePath, doc.Engine().GetPath());
        !vision.imagePath.empty() && std::filesystem::is_regular_file(shown, error))
        return shown.parent_path();
    if (!doc.GetLastImagePath().empty())
        return doc.GetLastImagePath().parent_path();
    return RealPath(vision.imageFilePath);
}

void OpenImage(CKEDoc& doc) {
    const auto chosen = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Open,
        .filter = kImageFilter,
        .folder = ImageFolder(doc),
    });
    if (chosen)
        doc.OpenImageFile(*chosen);
    else
        doc.UpdateAllViews(Hint::Overlay);
}

/// The clipboard's picture becomes the still picture that the engine measures.
void PasteStillImage(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    const Size before = engine.GetCameraImageSize();
    engine.ChangeVision(CameraSlot::Still);
    CDibImage& still = App().StillImage();
    if (!still.GetImage().GetFromClipboard()) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    still.CopyToDib();
    if (engine.GetCameraImageSize() != before)
        engine.ResetToolCenter();
    App().LiveCamera().Live(false);
    engine.ChangeImageSize();
    doc.Settings().system.imageSource = ImageSource::Acquired;
    engine.ShowTool();
    doc.UpdateAllViews(Hint::Overlay);
}

/// While the engine is busy the clipboard is taken without asking.
void ImportImage(CKEDoc& doc) {
    int source = CImageSourceDlg::kClipboard;
    if (doc.Engine().GetMode() == WorkMode::Idle) {
        CImageSourceDlg dialog{doc};
        if (!dialog.DoModal())
            return;
        source = dialog.m_source;
    }
    // No source manager can be chosen here; the memory's picture is already the still one.
    if (source == CImageSourceDlg::kClipboard)
        PasteStillImage(doc);
    else
        doc.UpdateAllViews(Hint::Overlay);
}

bool MayImportImage(const CKEDoc& doc) {
    return !doc.Engine().IfOffline() && !doc.IsImageModeActive() &&
           (CLeadImage::IsTwainExist() || Desktop::Current().HasClipboardPicture());
}

/// Without a folder of its own, the collections lie among the installation's pictures.
void CreateCollection(CKEDoc& doc) {
    std::string& folder = doc.Engine().GetControl().collectionFolder;
    CCollectionCreateDlg dialog;
    dialog.m_folder = folder.empty() ? Installation::Current().ImageFolder().string() : folder;
    if (dialog.DoModal())
        folder = dialog.m_folder;
}

/// A camera that streams its frames, or one of the later kinds, is counted on a frozen frame.
void ShowThresholdArea(CKEDoc& doc) {
    const CVision& camera = App().LiveCamera();
    const int kind = camera.GetClearType();
    if (doc.Settings().IsLiveSource() && (kind == 10 || kind == 20 || camera.GetType() > 5))
        doc.CaptureStillImage();
    const VisionSettings& vision = doc.Settings().vision;
    doc.ComputeThresholdArea(true, vision.lowThreshold, vision.highThreshold);
    doc.MainFrame().ShowHistogramDialog(!doc.MainFrame().IsHistogramVisible());
    doc.UpdateAllViews(Hint::Overlay);
}

/// The read-out shows the gray value at the tool, or stops showing gray values.
void ToggleGrayScale(CKEDoc& doc) {
    int& shown = doc.Settings().system.showGrayScale;
    shown = shown > 0 ? 0 : 1;
    doc.InvalidateView(Pane::Control);
}

void ClearDrawing(CKEDoc& doc) {
    if (ShowMessage(Tr(TextId::AskClearContent), Buttons::YesNo, Severity::Question) != Answer::Yes)
        return;
    doc.GetDrawList().Clear();
    doc.SetSelectedDrawing(-1);
    doc.UpdateAllViews(Hint::DrawingsChanged);
}

}  // namespace

void AddImageCommands(CKEDoc& doc) {
    const auto idleWithCamera = [] { return IsEngineIdle() && HasLiveCamera(); };
    doc.AddCommands({
        {CommandId::OpenImage, [&doc] { OpenImage(doc); }, IsEngineIdle},
        {CommandId::CreateCollection, [&doc] { CreateCollection(doc); }},
        {CommandId::ImportImage, [&doc] { ImportImage(doc); },
         [&doc] { return MayImportImage(doc); }},
        {CommandId::LiveImage, [&doc] { doc.ShowLiveImage(); }, idleWithCamera,
         [] { return App().Settings().IsLiveSource(); }},
        {CommandId::CaptureImage, [&doc] { doc.CaptureStillImage(); }, idleWithCamera},
        {CommandId::Histogram, [&doc] { ShowThresholdArea(doc); },
         [&doc] { return !doc.Engine().IfOffline() && doc.GetImageMode() == ImageMode::None; },
         [&doc] { return doc.MainFrame().IsHistogramVisible(); }},
        {CommandId::QuickSaveImage, [&doc] { doc.QuickSaveImage(); }, IsEngineIdle},
        {CommandId::ShowGrayScale,
         [&doc] { ToggleGrayScale(doc); },
         {},
         [&doc] { return doc.Settings().system.showGrayScale > 0; }},
        {CommandId::ClearDrawing, [&doc] { ClearDrawing(doc); }},
    });
}

}  // namespace kep
