// Where the measured picture comes from, and saving it.
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

bool HasLiveCamera() {
    return App().LiveCamera().GetType() != CameraType::StillPicture;
}

void OpenImage(CKEDoc& doc) {
    const auto chosen = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Open,
        .filter = kImageFilter,
        .folder = doc.GetLastImagePath().parent_path(),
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
