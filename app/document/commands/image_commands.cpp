// Where the measured picture comes from, and saving it.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/imaging/image_source_dialogs.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "platform/files/paths.h"
#include "platform/ui/desktop.h"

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

void EditSaveImageOptions(CKEDoc& doc) {
    CSaveImageOptionsDlg options;
    options.Load(doc.Settings());
    if (options.DoModal())
        options.Store(doc.Settings());
}

}  // namespace

void AddImageCommands(CKEDoc& doc) {
    const auto idleWithCamera = [] { return IsEngineIdle() && HasLiveCamera(); };
    doc.AddCommands({
        {CommandId::OpenImage, [&doc] { OpenImage(doc); }, IsEngineIdle},
        {CommandId::LiveImage, [&doc] { doc.ShowLiveImage(); }, idleWithCamera,
         [] { return App().Settings().IsLiveSource(); }},
        {CommandId::CaptureImage, [&doc] { doc.CaptureStillImage(); }, idleWithCamera},
        {CommandId::QuickSaveImage, [&doc] { doc.QuickSaveImage(); }, IsEngineIdle},
        {CommandId::SaveImageOptions, [&doc] { EditSaveImageOptions(doc); }},
        {CommandId::ShowGrayScale,
         [&doc] { ToggleGrayScale(doc); },
         {},
         [&doc] { return doc.Settings().system.showGrayScale > 0; }},
        {CommandId::ClearDrawing, [&doc] { ClearDrawing(doc); }},
    });
}

}  // namespace kep
