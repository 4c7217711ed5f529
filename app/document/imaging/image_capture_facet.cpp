/*
 * Switches the measured picture between the live camera, a frozen frame and a file, and takes
 * pictures out of it for files and the clipboard. Each switch changes the engine's camera slot
 * first and then brings tool, histogram, windows and views into line with it. Pictures taken out
 * pass through one capture routine, which grabs or copies a frame and cuts it to size; stamping
 * and saving follow. The still image is held both as a picture and as a bitmap, and the bitmap has
 * to be renewed whenever the picture changes.
 */
#include "app/document/imaging/image_capture_facet.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/document/document.h"
#include "app/document/imaging/image_bits.h"
#include "app/document/imaging/image_file_names.h"
#include "app/frames/cameras.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/file_failure.h"
#include "app/ui/language/phrase.h"
#include "devbase/motion/motion.h"
#include "devbase/util/text_helpers.h"
#include "devbase/vision/vision.h"
#include "devbase/zoom/zoom.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/threads/clock.h"
#include "platform/ui/desktop.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {

/// Draws the scale bar of the present pixel size into the picture.
void DrawScaleBar(CLeadImage& image);

namespace {

using namespace std::chrono_literals;

constexpr int kCaptureGrain = 4;
constexpr Milliseconds kLiveCopySettles = 1000ms;
constexpr Milliseconds kLiveCopyRestarts = 250ms;
constexpr Point kStampCorner{15, 27};  ///< from the bottom left
constexpr int kStampPoints = 12;
constexpr Color kStampColor{255, 0, 0};
constexpr int kNoCameraFormat = 100;
constexpr int kZoomingKind = 10;

// Works on each side alone: 643 by 481 becomes 640 by 480. A side that is zero or negative becomes
// 0.
Size RoundDownToGrain(Size size) {
    const auto round = [](int pixels) { return pixels > 0 ? pixels - pixels % kCaptureGrain : 0; };
    return {round(size.width), round(size.height)};
}

bool HasCamera(const CVision& camera) {
    return camera.GetType() != CameraType::StillPicture;
}

// Holds the main frame's live copying off for as long as the object lives, and only for a camera
// whose frames are copied that way. The constructor waits a second after switching it off; the
// destructor switches it on again on every way out of the scope.
class LiveCopyPause {
public:
    explicit LiveCopyPause(const CVision& camera) : m_paused{IsCopiedByWatch(camera)} {
        if (!m_paused)
            return;
        App().MainFrame().EnableLiveImage(false);
        Sleep(kLiveCopySettles);
    }
    ~LiveCopyPause() {
        if (m_paused)
            App().MainFrame().EnableLiveImage(true);
    }
    LiveCopyPause(const LiveCopyPause&) = delete;
    LiveCopyPause& operator=(const LiveCopyPause&) = delete;

private:
    bool m_paused;
};

// A stamp value outside 1 to 3 gives empty text, for which nothing is drawn.
std::string StampText(int stamp) {
    switch (stamp) {
    case 1: return get_date();
    case 2: return get_time();
    case 3: return get_date_time();
    default: return {};
    }
}

// The corner is measured up from the bottom edge: in a picture 480 high the text is placed at y =
// 453.
void Stamp(CLeadImage& image, const std::string& text) {
    if (!text.empty())
        image.DrawText({kStampCorner.x, image.GetHeight() - kStampCorner.y}, text, kStampPoints,
                       kStampColor);
}

/// A picture that was not written says which file and why.
void TellPictureNotSaved(const std::filesystem::path& path, const std::string& cause) {
    TellFileFailed(TextId::FailToOpen, path, cause);
}

std::string TodaysDateDigits() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateDigits(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

/// The current lens's number where a zoom sets it, and otherwise its name.
std::string LensText() {
    CSystemSettings& settings = App().Settings();
    const bool zooms = App().Motion().IfZoomEnabled() || App().Zoom().GetType() != kZoomFixed;
    if (zooms)
        return std::to_string(settings.optics.curLens);
    const LensCalibration* lens = settings.optics.CurrentLens();
    return lens ? lens->name : std::string{};
}

}  // namespace

void StampPicture(CLeadImage& image, int stamp) {
    Stamp(image, StampText(stamp));
}

bool GrabFrame(CVision& camera, CLeadImage& frame, int bits) {
    // Must stay a named object: a temporary would end at once, and the copying would run again
    // during the snap and the fill.
    const LiveCopyPause pause{camera};
    camera.Snap();
    const Size size = camera.GetImageSize();
    // The bitmap is filled only once the frame has been created at the camera's size; a failure of
    // either step returns false.
    return frame.Create(size, bits) &&
           camera.FillBitmap(frame.AccessBitmap(), Rect::Of(size), bits);
}

// After true the caller has to give the camera its former region back with SizeChanged, as
// CaptureStillImage does. After false the view was not touched and nothing needs restoring.
bool ShowWholePictureForAGrab(CVision& camera) {
    if (IsCopiedByWatch(camera) || !camera.IsScaled() || App().Settings().imageZoom <= 1.0)
        return false;
    camera.SizeChanged(Rect::Of(camera.GetImageSize()));
    camera.Live(true);
    camera.Snap();
    return true;
}

bool ImageCaptureFacet::OpenImageFile(const std::filesystem::path& path) {
    CEngine& engine = Engine();
    const Size before = engine.GetCameraImageSize();
    // Remembered because the still slot must be current before the file can be opened in it; when
    // opening fails, this slot is put back.
    const CameraSlot previous =
        engine.Vision() == engine.Vision(CameraSlot::Live) ? CameraSlot::Live : CameraSlot::Still;
    engine.ChangeVision(CameraSlot::Still);
    if (!engine.Vision()->OpenFile(path)) {
        engine.ChangeVision(previous);
        TellFileFailed(TextId::FailToOpen, path, CLeadImage::OpenFailure(path));
        return false;
    }
    // The tool centre is kept when the new picture has the same size as the old one, and reset
    // only when the size differs.
    if (engine.GetCameraImageSize() != before)
        engine.ResetToolCenter();
    // What the tool found lies in the picture that is gone.
    engine.ClearTool();
    engine.GetControl().toolEdgeTotal = 0;
    App().LiveCamera().Live(false);
    engine.ChangeImageSize();

    BeginNewPicture();
    CSystemSettings& settings = Settings();
    settings.vision.imagePath = path.string();
    settings.system.imageSource = ImageSource::File;
    Doc().UpdateAllViews(Hint::Overlay);
    engine.ShowTool();
    MainFrame().UpdateHistogram();
    MainFrame().RefreshAdjustmentDialog();
    MainFrame().ArrangeWindows();
    return true;
}

// Where programs are not kept, the steps present now belong to the earlier picture: with 4 steps
// measured, the first step of the new picture is 4. Otherwise it is 0, and every step counts as
// belonging to the picture.
void ImageCaptureFacet::BeginNewPicture() {
    m_firstStepOfPicture = Settings().KeepsPrograms() ? 0 : Engine().GetTotal();
}

void ImageCaptureFacet::ForgetStep(int line) {
    if (line < m_firstStepOfPicture)
        --m_firstStepOfPicture;
}

int ImageCaptureFacet::FirstStepOfPicture() const {
    // A program emptied at once leaves the count behind.
    return std::min(m_firstStepOfPicture, Engine().GetTotal());
}

void ImageCaptureFacet::ShowLiveImage() {
    CEngine& engine = Engine();
    CSystemSettings& settings = Settings();
    CVision& live = App().LiveCamera();
    if (live.GetType() > 5)
        MainFrame().ShowHistogramDialog(false);
    if (settings.system.drawingBar && live.GetClearType() > 9)
        settings.system.drawingBar = false;

    settings.system.imageSource = ImageSource::Camera;
    Doc().SetImageMode(ImageMode::None);
    // Read before the slot changes, since afterwards the engine answers for the live camera.
    const Size before = engine.GetCameraImageSize();
    engine.ChangeVision(CameraSlot::Live);
    if (engine.GetCameraImageSize() != before)
        engine.ResetToolCenter();
    live.Live(true);
    MainFrame().RestoreLens(true);
    // Index, present zoom and previous zoom are reset together, so that none of them still refers
    // to a zoom used on the picture shown before.
    if (live.GetClearType() != kZoomingKind && live.GetFormat() != kNoCameraFormat) {
        settings.imageZoomIndex = kFullSizeZoom;
        settings.imageZoom = 1.0;
        settings.previousImageZoom = 1.0;
    }
    engine.ShowTool();
    MainFrame().UpdateHistogram();
    MainFrame().ArrangeWindows();
    MainFrame().UpdateMenuBar();
    Doc().UpdateAllViews(Hint::ToolChanged);
    MainFrame().EnableLiveImage(true);
}

// Does nothing when the source is already a still or a file, so a frozen picture is not replaced
// by a new frame.
void ImageCaptureFacet::CaptureStillIfFrameCamera() {
    if (Settings().IsLiveSource() && App().LiveCamera().GetClearType() > 9)
        CaptureStillImage();
}

void ImageCaptureFacet::CaptureStillImage() {
    CVision& live = App().LiveCamera();
    if (!HasCamera(live))
        return;
    CSystemSettings& settings = Settings();
    {
        const WaitCursor waiting;
        CLeadImage frame;
        // When the video overlay is in use, the bitmap of the still image already holds the copied
        // frame, so it is read from there and no new frame is grabbed.
        const bool fromOverlay = settings.videoOverlayInUse && IsCopiedByWatch(live);
        const bool zoomed = !fromOverlay && ShowWholePictureForAGrab(live);
        // The camera's bitmap comes bottom row first at every depth, as a picture holds it.
        const bool captured = fromOverlay ? CopyImageBits(App().StillImage().GetDib(), frame)
                                          : GrabFrame(live, frame, std::min(live.GetBits(), 24));
        // Restores the region before the result is looked at, so a failed grab also leaves the
        // camera with its zoomed view.
        if (zoomed)
            live.SizeChanged(Doc().GetImageRoi());
        if (!captured)
            return;
        CDibImage& still = App().StillImage();
        // The frame goes into the picture first and from there into the bitmap, and both are
        // complete before the engine is switched to the still slot.
        still.GetImage().Copy(frame);
        still.CopyToDib();
        live.Live(false);
        Engine().ChangeVision(CameraSlot::Still);
        Engine().ChangeImageSize();
    }
    // Runs after the frame is in place, because the processing works on the still image itself; -1
    // takes the image's current chain.
    if (settings.vision.processAtCapture)
        ProcessStillImage(-1);
    settings.system.imageSource = ImageSource::Captured;
    Doc().SetImageMode(ImageMode::None);
    Engine().ShowTool();
    MainFrame().UpdateHistogram();
    MainFrame().ShowAdjustmentDialog(false);
    MainFrame().ArrangeWindows();
    MainFrame().UpdateMenuBar();
    Doc().UpdateAllViews(Hint::Display);
    // The wait gives the restarted live copying time before the windows are arranged a second
    // time.
    if (IsCopiedByWatch(live)) {
        MainFrame().EnableLiveImage(true);
        Sleep(kLiveCopyRestarts);
        MainFrame().ArrangeWindows();
    }
}

bool ImageCaptureFacet::CaptureImage(CLeadImage& target, const Rect& area, bool region) {
    CVision& camera = *Engine().Vision();
    // Without `region` only the size of the area counts, from the picture's corner; and never
    // more than the picture holds. Before the image view has told its region, that is all of it.
    const Size whole =
        HasCamera(camera) ? camera.GetImageSize() : App().StillImage().GetImage().GetSize();
    // An empty area means the whole picture even with `region` set. A live camera that does not
    // scale also gives its whole frame unless a region is asked for.
    const bool wholeFrame =
        area.IsEmpty() || (!region && Settings().IsLiveSource() && !camera.IsScaled());
    // Without `region` the area's position is dropped: an area of 800 by 600 at (100, 50) over a
    // picture of 640 by 480 becomes 640 by 480 at (0, 0).
    const Rect wanted = wholeFrame ? Rect::Of(whole)
                        : region   ? area
                                   : Rect::Of({std::min(area.Width(), whole.width),
                                               std::min(area.Height(), whole.height)});
    // Only the size is rounded, while the top left corner stays where it was. A whole frame of
    // 1390 by 1038 is therefore still cut, to 1388 by 1036.
    const Rect cut = Rect::At(wanted.TopLeft(), RoundDownToGrain(wanted.GetSize()));

    if (HasCamera(camera)) {
        CLeadImage frame;
        const bool fromOverlay = Settings().videoOverlayInUse && IsCopiedByWatch(camera);
        const bool grabbed = fromOverlay ? CopyImageBits(App().StillImage().GetDib(), frame)
                                         : GrabFrame(camera, frame, std::min(camera.GetBits(), 24));
        // The plain copy is for a cut that equals the frame exactly. When nothing was grabbed the
        // target is left as the caller passed it.
        if (grabbed && cut == Rect::Of(frame.GetSize()))
            target.Copy(frame);
        else if (grabbed)
            target.Cut(frame, cut);
    } else {
        const CLeadImage& still = App().StillImage().GetImage();
        if (region || cut != Rect::Of(still.GetSize()))
            target.Cut(still, cut);
        else
            target.Copy(still);
    }
    // Called for the still camera as well, and whether or not a frame was obtained.
    camera.Grab();
    return true;
}

bool ImageCaptureFacet::OutputImage(const std::filesystem::path& file, const Rect& area,
                                    bool region, std::string& cause) {
    CLeadImage picture;
    CaptureImage(picture, area, region);
    CVision& camera = *Engine().Vision();
    // Comes before the stamping, so the clipboard receives the picture without date or time, while
    // the file carries them. A still picture is not put on the clipboard here.
    if (HasCamera(camera))
        picture.CopyToClipboard();
    StampPicture(picture, Settings().vision.timeStamp);
    picture.ChangeBits(24);
    return picture.Save(file, cause);
}

bool ImageCaptureFacet::CopyStampedImage(const Rect& area, bool region) {
    CLeadImage picture;
    // A still picture goes whole: only the camera's frame is cut to the grain.
    if (Settings().IsLiveSource())
        CaptureImage(picture, area, region);
    else
        picture.Copy(App().StillImage().GetImage());
    StampPicture(picture, Settings().vision.timeStamp);
    return picture.CopyToClipboard();
}

// Changes the still image in place, so a second run starts from the result of the first. The
// bitmap is renewed before the views are told to redraw; when processing fails, neither happens.
bool ImageCaptureFacet::ProcessStillImage(int chain) {
    if (!App().StillImage().GetImage().Processing(chain))
        return false;
    App().StillImage().CopyToDib();
    Doc().UpdateAllViews(Hint::Display);
    return true;
}

void ImageCaptureFacet::QuickSaveImage() {
    CSystemSettings& settings = Settings();
    const VisionSettings& vision = settings.vision;
    // Composed before the capture and before any dialog, so the time written is that of the
    // command and not the moment when the operator has finished choosing a name.
    const std::string stamp = StampText(vision.timeStamp);
    CLeadImage picture;
    CaptureImage(picture, Doc().GetImageRoi(), false);
    Engine().ShowTool();
    Doc().UpdateAllViews(Hint::Overlay);
    if (vision.showWithScale)
        DrawScaleBar(picture);

    // The picture has been taken by now, so cancelling only discards it, and the time spent in the
    // dialog does not change what is saved.
    if (vision.showFileDialog) {
        const auto chosen = Desktop::Current().ChooseFile({
            .purpose = FileRequest::Purpose::Save,
            .filter = std::string{kImageFilter},
            .folder = RealPath(vision.imageFilePath),
            .name = "untitled",
        });
        if (!chosen)
            return;
        Doc().SetLastImagePath(*chosen);
        Stamp(picture, stamp);
        if (std::string cause; !picture.Save(*chosen, cause))
            TellPictureNotSaved(*chosen, cause);
        return;
    }

    // Without a folder nothing is saved: the options command is sent instead, and the operator has
    // to give the save command again.
    if (vision.imageFilePath.empty()) {
        App().SendCommand(CommandId::SaveImageOptions);
        return;
    }
    const WaitCursor waiting;
    // The scheme is clamped to 0 to 2 before the cast, so a setting of 7 is taken as 2.
    const ImageNaming naming{
        .folder = RealPath(vision.imageFilePath),
        .prefix = vision.imageFilePrefix,
        .scheme = static_cast<ImageNaming::Scheme>(std::clamp(vision.saveImageName, 0, 2)),
        .fileType = vision.saveImageType,
        .date = TodaysDateDigits(),
        .lineCount = Engine().GetTotal(),
    };
    const auto name = NextFreeImageName(naming);
    if (!name) {
        TellFileFailed(TextId::FailToOpen, LastImageNameTried(naming),
                       "every name that the picture naming gives is taken");
        return;
    }
    Stamp(picture, stamp);
    if (std::string cause; !picture.Save(name->path, cause)) {
        TellPictureNotSaved(name->path, cause);
        return;
    }
    // Reached only after the picture was written, so a failed save adds no entry. The information
    // goes to a text file named after the prefix in the same folder: the prefix "part" gives
    // part.txt, and the number in the entry ties it to its picture.
    if (vision.saveInfoFile) {
        Engine().SaveImageInfo(naming.folder / (naming.prefix + ".txt"),
                               ImageInfoName(naming.prefix, name->number), LensText());
    }
    // Sounds only when the automatic naming has led to a written file; the way through the dialog
    // returns earlier.
    Desktop::Current().Beep();
}

}  // namespace kep
