// Where the measured picture comes from, saving it and printing it.
#include <algorithm>
#include <memory>
#include <optional>

#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/view_roles.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/picture.h"
#include "platform/drawing/printer.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/view_window.h"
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

/// The picture as the image view shows it, with the tools and marks over it; none without a view.
std::optional<Picture> ShownPicture(CKEDoc& doc) {
    CImageView* view = doc.FindView<CImageView>();
    if (!view)
        return std::nullopt;
    Picture shown = view->Window().Client().ToPicture();
    if (shown.GetSize().IsEmpty()) {
        ShowMessage("Size == 0");
        return std::nullopt;
    }
    return shown;
}

void PrintPicture(PrintJob& job, const Picture& picture) {
    if (!job.StartPage())
        return;
    Canvas page{job};
    page.Blit(picture.View(), PrintedImageRect(picture.GetSize(), job.GetSize()));
    job.EndPage();
}

void PrintImage(CKEDoc& doc) {
    const std::optional<Picture> shown = ShownPicture(doc);
    if (!shown || !Application::Instance().GetPrinter().Setup())
        return;
    const std::unique_ptr<PrintJob> job = StartPrintJob(Tr(TextId::Image));
    if (!job)
        return;
    PrintPicture(*job, *shown);
    job->Finish();
}

void PreviewImage(CKEDoc& doc) {
    const std::optional<Picture> shown = ShownPicture(doc);
    if (shown)
        Application::Instance().GetPrinter().Preview(
            Tr(TextId::Image), [&](PrintJob& job) { PrintPicture(job, *shown); });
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

}  // namespace

// An upright page takes the picture across its width, a lying one down its height; either way the
// picture keeps its proportions and stays on the page.
Rect PrintedImageRect(Size picture, Size page) {
    if (picture.IsEmpty() || page.IsEmpty())
        return {};
    const double ratio = static_cast<double>(picture.height) / picture.width;
    const bool upright = page.width < page.height;
    double height = upright ? page.width * ratio : page.height;
    height = std::min({height, page.width * ratio, static_cast<double>(page.height)});
    const int h = static_cast<int>(height);
    const int w = static_cast<int>(height / ratio);
    const int left = upright ? 0 : (page.width - w) / 2;
    return {left, 0, left + w, h};
}

void AddImageCommands(CKEDoc& doc) {
    const auto idleWithCamera = [] { return IsEngineIdle() && HasLiveCamera(); };
    doc.AddCommands({
        {CommandId::OpenImage, [&doc] { OpenImage(doc); }, IsEngineIdle},
        {CommandId::Print, [&doc] { PrintImage(doc); }},
        {CommandId::PrintPreview, [&doc] { PreviewImage(doc); }},
        {CommandId::PageSetup, [] { Application::Instance().GetPrinter().Setup(); }},
        {CommandId::LiveImage, [&doc] { doc.ShowLiveImage(); }, idleWithCamera,
         [] { return App().Settings().IsLiveSource(); }},
        {CommandId::CaptureImage, [&doc] { doc.CaptureStillImage(); }, idleWithCamera},
        {CommandId::QuickSaveImage, [&doc] { doc.QuickSaveImage(); }, IsEngineIdle},
        {CommandId::ShowGrayScale,
         [&doc] { ToggleGrayScale(doc); },
         {},
         [&doc] { return doc.Settings().system.showGrayScale > 0; }},
        {CommandId::ClearDrawing, [&doc] { ClearDrawing(doc); }},
    });
}

}  // namespace kep
