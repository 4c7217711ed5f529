// Where the measured picture comes from, saving it and printing it.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include <fmt/printf.h>

#include "app/cad/cad_view.h"
#include "app/document/commands/document_commands.h"
#include "app/document/document.h"
#include "app/document/files/image_database_file.h"
#include "app/document/imaging/capture_setting_dialog.h"
#include "app/document/imaging/colour_dialogs.h"
#include "app/document/imaging/continuous_save_dialog.h"
#include "app/document/view_roles.h"
#include "app/frames/cameras.h"
#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "app/imaging/image_database_dialogs.h"
#include "app/imaging/image_source_dialogs.h"
#include "app/imaging/merge_image_dialog.h"
#include "app/imaging/perfect_focus_dialog.h"
#include "app/rundialogs/image_output_dialog.h"
#include "app/rundialogs/page_margins_dialog.h"
#include "app/setup/collection_dialogs.h"
#include "app/setup/image_source_dialog.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/desktop/qt_printer.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/modes.h"
#include "engine/core/records/image_records.h"
#include "engine/engine.h"
#include "engine/output/draw_list.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/picture.h"
#include "platform/drawing/printer.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/view_window.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"
#include "platform/text/numbers.h"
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
    if (vision.imageFilePath.empty())
        return Installation::Current().ImageFolder();
    return RealPath(vision.imageFilePath);
}

/// The picture as the image view shows it, with the tools and marks over it, in whole multiples
/// of 8 pixels each way; none without a view.
std::optional<Picture> ShownPicture(CKEDoc& doc) {
    CImageView* view = doc.FindView<CImageView>();
    if (!view)
        return std::nullopt;
    const Rect area = view->OutputRect();
    if (area.IsEmpty()) {
        ShowMessage("Size == 0");
        return std::nullopt;
    }
    view->DrawIfAsked();
    CLeadImage shown;
    shown.Cut(CLeadImage{view->Window().Client().ToPicture()}, area);
    return shown.GetPicture();
}

void PrintPicture(PrintJob& job, const Picture& picture) {
    if (!job.StartPage())
        return;
    Canvas page{job};
    page.Blit(picture.View(), PrintedImageRect(picture.GetSize(), job.GetSize()));
    job.EndPage();
}

/// The margins are kept in inches and shown in the display's unit; a negative one is none.
void SetUpPageMargins(CKEDoc& doc) {
    CSystemSettings& settings = doc.Settings();
    const double factor = doc.Engine().GetControl().unitFactor;
    CPageMarginsDlg dialog;
    dialog.m_top = fmt::sprintf("%.2f", settings.display.printTopMargin * factor);
    dialog.m_side = fmt::sprintf("%.2f", settings.display.printSideMargin * factor);
    if (!dialog.DoModal())
        return;
    const auto inches = [factor](const std::string& text) {
        return std::max(ToDouble(text) / factor, 0.0);
    };
    settings.display.printTopMargin = inches(dialog.m_top);
    settings.display.printSideMargin = inches(dialog.m_side);
    Application::Instance().GetPrinter().SetMargins(settings.display.printTopMargin,
                                                    settings.display.printSideMargin);
}

/// A camera of this kind paints its own window, and copies and saves its picture itself.
constexpr int kSelfPaintingCamera = 30;
constexpr int kOverlayCameraType = 2;

/// Not over a drawing, whose view copies what it shows itself; the ball tool's teach allows it.
bool MayOutputImage(const CKEDoc& doc) {
    const WorkMode mode = doc.Engine().GetMode();
    return (mode == WorkMode::Idle && doc.GetImageMode() != ImageMode::CadOverlay) ||
           mode == WorkMode::BallTool;
}

/// A drawing that the image view lays over the picture itself is saved with it.
bool MaySaveImage(const CKEDoc& doc) {
    return MayOutputImage(doc) ||
           (doc.Engine().GetMode() == WorkMode::Idle &&
            doc.GetImageMode() == ImageMode::CadOverlay && doc.Settings().videoOverlayInUse);
}

bool IsLive(const CKEDoc& doc) {
    return doc.Settings().IsLiveSource();
}

/// What the whole main window shows.
Picture ScreenPicture() {
    return FromQt(App().MainFrame().grab().toImage());
}

/// A saved screen is scaled to whole multiples of 8 pixels each way.
void ScaleToOutputGrain(CLeadImage& picture) {
    constexpr int kGrain = 8;
    const Size size = picture.GetSize();
    const Size cut{size.width - size.width % kGrain, size.height - size.height % kGrain};
    if (cut != size)
        picture.Resample(cut);
}

/// Asks where the picture comes from, and keeps the stamp chosen; none after Cancel.
std::optional<ImageOrigin> ChooseOrigin(CKEDoc& doc, bool offerRegion) {
    CImageOutputDlg dialog{ImageOutputMode::Commands};
    dialog.m_timeStamp = doc.Settings().vision.timeStamp;
    dialog.m_offerRegion = offerRegion;
    if (!dialog.DoModal())
        return std::nullopt;
    doc.Settings().vision.timeStamp = std::max(dialog.m_timeStamp, 0);
    return static_cast<ImageOrigin>(dialog.m_source);
}

/// The drawing that stands in place of the picture shows what the view would.
CCADView* ShownDrawing(CKEDoc& doc) {
    CCADView* drawing = doc.FindView<CCADView>();
    return doc.GetImageMode() == ImageMode::CadOverlay && drawing && drawing->isVisible() ? drawing
                                                                                          : nullptr;
}

/// The picture as the image view or the screen shows it, stamped as Vision/TimeStamp asks; a
/// screen to be saved is scaled to the grain of a saved view. None for the camera's own picture.
std::optional<CLeadImage> ShownOrScreen(CKEDoc& doc, ImageOrigin origin, bool toFile) {
    std::optional<Picture> shown;
    if (CCADView* drawing = ShownDrawing(doc); drawing && origin == ImageOrigin::ImageView)
        shown = FromQt(drawing->TakePicture());
    else if (origin == ImageOrigin::ImageView)
        shown = ShownPicture(doc);
    else if (origin == ImageOrigin::Screen)
        shown = ScreenPicture();
    if (!shown)
        return std::nullopt;
    CLeadImage picture{*std::move(shown)};
    if (toFile && origin == ImageOrigin::Screen)
        ScaleToOutputGrain(picture);
    StampPicture(picture, doc.Settings().vision.timeStamp);
    return picture;
}

/// Each type by itself, so that the one chosen gives a name typed without an extension its own.
constexpr const char* kImageSaveFilter =
    "JPEG Files (*.jpg)|*.jpg|Bitmap Files (*.bmp)|*.bmp|TIFF Files (*.tif)|*.tif|"
    "PCX Files (*.pcx)|*.pcx|Portable Network Graphics (*.png)|*.png||";

std::optional<std::filesystem::path> ChooseImageFile(const CKEDoc& doc) {
    return Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = kImageSaveFilter,
        .defaultExtension = "*",
        .folder = ImageFolder(doc),
        .name = "untitled",
    });
}

/// The area tool's rectangle, in image pixels.
Rect AreaToolRect(const CEngine& engine) {
    const CTool* tool = engine.GetTool();
    if (!tool)
        return {};
    return {tool->m_wX - tool->m_wSizeX, tool->m_wY - tool->m_wSizeY, tool->m_wX + tool->m_wSizeX,
            tool->m_wY + tool->m_wSizeY};
}

/// The picture that `origin` names, saved to the file.
bool SavePicture(CKEDoc& doc, ImageOrigin origin, const std::filesystem::path& file,
                 std::string& cause) {
    bool saved = false;
    if (std::optional<CLeadImage> shown = ShownOrScreen(doc, origin, true))
        saved = shown->Save(file, cause);
    else if (origin == ImageOrigin::Region)
        saved = doc.OutputImage(file, AreaToolRect(doc.Engine()), true, cause);
    else
        saved = doc.OutputImage(file, doc.GetImageRoi(), false, cause);
    doc.UpdateAllViews(Hint::Overlay);
    return saved;
}

void SaveImage(CKEDoc& doc) {
    CEngine& engine = doc.Engine();
    CVision& camera = App().Camera();
    const bool cameraSaves =
        IsLive(doc) && (camera.GetClearType() == kSelfPaintingCamera ||
                        (doc.IsImageMaximized() && camera.GetType() == kOverlayCameraType));
    std::optional<ImageOrigin> origin = ImageOrigin::Image;
    if (!cameraSaves) {
        origin = ChooseOrigin(doc, engine.GetToolID() == ToolType::Area);
        if (!origin)
            return;
    }
    const std::optional<std::filesystem::path> file = ChooseImageFile(doc);
    if (!file) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    doc.SetLastImagePath(*file);
    if (std::string cause; !SavePicture(doc, *origin, *file, cause))
        TellFileFailed(TextId::FailToSave, *file, cause);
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
    doc.BeginNewPicture();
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

/// Paste Image also brings the histogram up to date and puts the adjustment window away.
void PasteImage(CKEDoc& doc) {
    PasteStillImage(doc);
    CMainFrame& frame = doc.MainFrame();
    frame.UpdateHistogram();
    frame.ShowAdjustmentDialog(false);
    frame.ArrangeWindows();
}

/// On line, into the plain image view at its own size.
bool MayTakePicture(const CKEDoc& doc) {
    return !doc.Engine().IfOffline() && doc.GetImageMode() == ImageMode::None &&
           !doc.IsImageMaximized();
}

bool MayPasteImage(CKEDoc& doc) {
    return MayTakePicture(doc) && Desktop::Current().HasClipboardPicture();
}

bool MayImportImage(const CKEDoc& doc) {
    return MayTakePicture(doc) &&
           (CLeadImage::IsTwainExist() || Desktop::Current().HasClipboardPicture());
}

/// The menu marks where the measured picture comes from.
bool IsSource(const CKEDoc& doc, ImageSource source) {
    return doc.Settings().system.imageSource == source;
}

/// Without a folder of its own, the collections lie among the installation's pictures.
std::string CollectionFolder(CKEDoc& doc) {
    const std::string& folder = doc.Engine().GetControl().collectionFolder;
    return folder.empty() ? Installation::Current().ImageFolder().string() : folder;
}

void CreateCollection(CKEDoc& doc) {
    CCollectionCreateDlg dialog;
    dialog.m_folder = CollectionFolder(doc);
    if (dialog.DoModal())
        doc.Engine().GetControl().collectionFolder = dialog.m_folder;
}

/// The pictures of a category, in the image library.
void OpenCollection(CKEDoc& doc) {
    CCollectionOpenDlg dialog{CCollectionOpenDlg::kOpen};
    dialog.m_folder = CollectionFolder(doc);
    int& size = doc.Settings().vision.collectionShowSize;
    dialog.m_size = std::clamp(size, 0, 2);
    if (!dialog.DoModal())
        return;
    doc.Engine().GetControl().collectionFolder = dialog.m_folder;
    size = dialog.m_size;
    if (!doc.LoadCollection(dialog.m_path))
        return;
    doc.SetCollectionMode(true);
    doc.SetCollectionIndex(0);
    CMainFrame& frame = doc.MainFrame();
    frame.ShowImageLibrary(true);
    frame.UpdateMenuBar();
}

/// The picture, saved into a category of a collection.
void SaveCollection(CKEDoc& doc) {
    const std::optional<ImageOrigin> origin =
        ChooseOrigin(doc, doc.Engine().GetToolID() == ToolType::Area);
    if (!origin)
        return;
    CCollectionOpenDlg dialog{CCollectionOpenDlg::kSave};
    dialog.m_folder = CollectionFolder(doc);
    if (!dialog.DoModal())
        return;
    doc.Engine().GetControl().collectionFolder = dialog.m_folder;
    doc.SetLastImagePath(dialog.m_path);
    if (std::string cause; !SavePicture(doc, *origin, dialog.m_path, cause))
        TellFileFailed(TextId::FailToSave, dialog.m_path, cause);
}

/// The picture of the collection chosen in the library becomes the measured picture.
void OpenCollectionImage(CKEDoc& doc) {
    const std::vector<CLeadImage>& images = doc.GetCollectionImages();
    const int index = doc.GetCollectionIndex();
    if (index < 0 || index >= std::ssize(images))
        return;
    // The library's pictures go with the collection, so the path is taken first.
    const std::filesystem::path file = images[static_cast<std::size_t>(index)].GetPath();
    doc.ShowImageFile(file, false);
    const std::string& folder = doc.Settings().vision.imageComparePath;
    if (!folder.empty())
        doc.LoadCollection(RealPath(folder));
    doc.InvalidateView(Pane::SecondImage);
    doc.UpdateAllViews(Hint::Overlay);
}

/// Saves the picture, and opens its record in the database beside it.
void SaveToImageDatabase(CKEDoc& doc) {
    const std::optional<std::filesystem::path> file = ChooseImageFile(doc);
    if (!file) {
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
    doc.SetLastImagePath(*file);
    if (std::string cause; !doc.OutputImage(*file, doc.GetImageRoi(), false, cause)) {
        TellFileFailed(TextId::FailToSave, *file, cause);
        return;
    }
    if (!file->has_parent_path())
        return;
    // The collection's own database, when the picture goes there, so that neither overwrites
    // the other.
    const std::filesystem::path databaseFile = file->parent_path() / "images.adb";
    CDataBaseI local;
    CDataBaseI& shared = doc.GetImageDatabase();
    const bool collections =
        !shared.GetPath().empty() && std::filesystem::weakly_canonical(shared.GetPath()) ==
                                         std::filesystem::weakly_canonical(databaseFile);
    CDataBaseI& database = collections ? shared : local;
    if (!collections)
        OpenImageDatabase(database, databaseFile);
    int index = 0;
    if (!database.SearchPathA(file->string(), index)) {
        database.Add(file->filename().string(), file->string());
        index = database.GetSize() - 1;
    }
    CDataI& record = *database.GetData(index);
    const CDataI before = record;
    record.SetDateTime();
    CImageInfoDlg dialog{record};
    if (!dialog.DoModal()) {
        record = before;
        return;
    }
    if (dialog.m_layoutChanged) {
        database.Customerize(index);
        database.GetData(0)->Save(ImageTemplateFile());
    }
    if (!database.Save())
        TellFileFailed(TextId::FailToSave, database.GetPath(), FileErrorText(errno));
    database.SetChangeFlag(false);
}

/// A camera that streams its frames, or one of the later kinds, is counted on a frozen frame.
void ShowThresholdArea(CKEDoc& doc) {
    const CVision& camera = App().LiveCamera();
    if (doc.Settings().IsLiveSource() && (IsCopiedByWatch(camera) || camera.GetType() > 5))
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

void EditSaveImageOptions(CKEDoc& doc) {
    CSaveImageOptionsDlg options;
    options.Load(doc.Settings());
    if (options.DoModal())
        options.Store(doc.Settings());
}

}  // namespace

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

void CopyImage(CKEDoc& doc) {
    CVision& camera = App().Camera();
    if (IsLive(doc) && camera.GetClearType() == kSelfPaintingCamera) {
        camera.CopyImage(doc.GetImageRoi());
        return;
    }
    // While the engine is busy the stored stamp applies, and nothing is asked.
    ImageOrigin origin = ImageOrigin::Image;
    if (IsEngineIdle()) {
        const std::optional<ImageOrigin> chosen = ChooseOrigin(doc, false);
        if (!chosen)
            return;
        origin = *chosen;
    }
    if (const std::optional<CLeadImage> shown = ShownOrScreen(doc, origin, false)) {
        shown->CopyToClipboard();
        return;
    }
    doc.CopyStampedImage(doc.GetImageRoi(), false);
}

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
    const auto mayTakePicture = [&doc] { return MayTakePicture(doc); };
    doc.AddCommands({
        {.id = CommandId::OpenImage,
         .run = [&doc] { OpenImage(doc); },
         .enabled = mayTakePicture,
         .checked =
             [&doc] { return IsSource(doc, ImageSource::File) && doc.Settings().KeepsPrograms(); },
         .radio = true},
        {CommandId::CreateCollection, [&doc] { CreateCollection(doc); }},
        {CommandId::OpenCollection, [&doc] { OpenCollection(doc); }, IsEngineIdle},
        {CommandId::SaveCollection, [&doc] { SaveCollection(doc); },
         [&doc] { return MayOutputImage(doc); }},
        {CommandId::CollectionOpen, [&doc] { OpenCollectionImage(doc); }},
        {CommandId::CollectionCancel, [&doc] { doc.MainFrame().LeaveCollection(); }},
        {CommandId::SaveImageDatabase, [&doc] { SaveToImageDatabase(doc); },
         [&doc] { return MayOutputImage(doc); }},
        {CommandId::PasteImage, [&doc] { PasteImage(doc); }, [&doc] { return MayPasteImage(doc); }},
        {.id = CommandId::ImportImage,
         .run = [&doc] { ImportImage(doc); },
         .enabled = [&doc] { return MayImportImage(doc); },
         .checked = [&doc] { return IsSource(doc, ImageSource::Acquired); },
         .radio = true},
        {CommandId::Print, [&doc] { PrintImage(doc); },
         [&doc] { return IsIdleWithPlainImage(doc); }},
        {CommandId::CopyImage, [&doc] { CopyImage(doc); }, [&doc] { return MayOutputImage(doc); }},
        {CommandId::SaveImage, [&doc] { SaveImage(doc); }, [&doc] { return MaySaveImage(doc); }},
        {CommandId::PrintPreview, [&doc] { PreviewImage(doc); },
         [&doc] { return IsIdleWithPlainImage(doc); }},
        {CommandId::PageSetup, [&doc] { SetUpPageMargins(doc); },
         [&doc] { return IsIdleWithPlainImage(doc); }},
        {.id = CommandId::LiveImage,
         .run = [&doc] { doc.ShowLiveImage(); },
         .enabled =
             [&doc] {
                 return IsEngineIdle() && HasLiveCamera() && !doc.Engine().IfOffline() &&
                        doc.GetImageMode() == ImageMode::None;
             },
         .checked = [&doc] { return IsSource(doc, ImageSource::Camera); },
         .radio = true},
        // The menu's Capture waits while a program runs, which captures by its own request.
        {.id = CommandId::CaptureImage,
         .run = [&doc] { doc.CaptureStillImage(); },
         .enabled =
             [&doc] {
                 const WorkMode mode = doc.Engine().GetMode();
                 return mode != WorkMode::Run && mode != WorkMode::ManualRun && HasLiveCamera() &&
                        doc.GetImageMode() == ImageMode::None;
             },
         .checked = [&doc] { return IsSource(doc, ImageSource::Captured); },
         .radio = true},
        {CommandId::Histogram, [&doc] { ShowThresholdArea(doc); },
         [&doc] { return !doc.Engine().IfOffline() && doc.GetImageMode() == ImageMode::None; },
         [&doc] { return doc.MainFrame().IsHistogramVisible(); }},
        {CommandId::QuickSaveImage, [&doc] { doc.QuickSaveImage(); }, IsEngineIdle},
        {CommandId::SaveImageOptions, [&doc] { EditSaveImageOptions(doc); }},
        {CommandId::ShowGrayScale, [&doc] { ToggleGrayScale(doc); },
         [&doc] { return doc.Engine().GetTotal() == 0; },
         [&doc] { return doc.Settings().system.showGrayScale > 0; }},
        {CommandId::ClearDrawing, [&doc] { ClearDrawing(doc); },
         [&doc] { return !doc.GetDrawList().empty(); }},
        {CommandId::MergeImage, [&doc] { RunMergeImage(doc); }, mayTakePicture},
        {CommandId::PerfectFocus, [&doc] { RunPerfectFocus(doc); }, IsEngineIdle},
        {CommandId::StitchImage, [&doc] { RunStitchImage(doc); }, IsEngineIdle},
        {CommandId::CaptureSetting, [&doc] { RunCaptureSettingDialog(doc); }},
        {CommandId::ImageProperties, [] { ShowImageProperties(); },
         [] { return App().Engine().Vision() != nullptr; },
         [] { return App().Engine().Vision() != nullptr; }},
        {CommandId::SaveMultipleImages, [&doc] { RunContinuousSaveDialog(doc); }, IsEngineIdle},
    });
}

}  // namespace kep
