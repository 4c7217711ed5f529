// Where the measured picture comes from, and saving it.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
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

}  // namespace

void AddImageCommands(CKEDoc& doc) {
    const auto idleWithCamera = [] { return IsEngineIdle() && HasLiveCamera(); };
    doc.AddCommands({
        {CommandId::OpenImage, [&doc] { OpenImage(doc); }, IsEngineIdle},
        {CommandId::LiveImage, [&doc] { doc.ShowLiveImage(); }, idleWithCamera,
         [] { return App().Settings().IsLiveSource(); }},
        {CommandId::CaptureImage, [&doc] { doc.CaptureStillImage(); }, idleWithCamera},
        {CommandId::QuickSaveImage, [&doc] { doc.QuickSaveImage(); }, IsEngineIdle},
    });
}

}  // namespace kep
