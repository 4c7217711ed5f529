// The comparison picture in the image view: laid over the camera's as a grid of its pixels, or
// shown in turn with it.
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <utility>

#include "app/document/document.h"
#include "app/frames/cameras.h"
#include "app/imageview/image_view.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/camera_codes.h"
#include "devbase/vision/vision.h"
#include "platform/drawing/canvas.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

/// Where a maximised blink lies against the image's corner, and how much larger than the screen
/// it is drawn; without settings, by the screen's width.
struct BlinkPlacement {
    Point origin;
    Size increase;
};

BlinkPlacement PlaceBlink(const CSystemSettings& settings, int screenWidth) {
    const Point origin = settings.vision.blinkOriginOffset;
    const int increase = settings.vision.blinkSizeInc.x;
    if (origin.x != 0 || origin.y != 0 || increase != 0)
        return {origin, {increase, increase}};
    constexpr int kStandardWidth = 800;
    constexpr int kTolerance = 4;
    if (std::abs(screenWidth - kStandardWidth) > kTolerance)
        return {{2, 4}, {1, 5}};
    return {{3, 4}, {3, 2}};
}

/// Whether pixel `n` of a row or a column is drawn at the overlay level: below 0 in runs of
/// |level| + 1 with one left out after each, from 0 every (level + 1)-th.
bool OverlayDraws(int n, int level) {
    const int s = std::abs(level) + 1;
    return level < 0 ? n % (s + 1) < s : n % s == 0;
}

}  // namespace

bool CImageView::IsBlinking() const {
    return m_blinkTimer->isActive();
}

// A camera that shows its own video blinks it with the picture it is given; the view paints the
// blink for the others.
void CImageView::StartBlink() {
    m_blinkPhase = 0;
    if (CVision& camera = App().Camera(); DrawsItself(camera))
        camera.SetReferenceImage(m_document.GetComparisonImage().GetPicture().View());
    m_blinkTimer->start(
        static_cast<int>(std::lround(m_document.GetBlinkInterval() * kMillisecondsPerSecond)));
    Invalidate();
}

void CImageView::StopBlink() {
    m_blinkTimer->stop();
    // Only the blink mode gives the camera its live view back: an overlay that it shows outlives
    // the stop which precedes every change of comparison.
    if (CVision& camera = App().Camera();
        DrawsItself(camera) && m_document.GetImageMode() == ImageMode::Blink)
        camera.Stop(CameraActivity::ViewLive);
    Invalidate();
}

void CImageView::ToggleBlinkTimer() {
    if (IsBlinking())
        m_blinkTimer->stop();
    else
        m_blinkTimer->start(
            static_cast<int>(std::lround(m_document.GetBlinkInterval() * kMillisecondsPerSecond)));
}

// The blink ends by itself once the document has left the blink mode, with the camera's picture
// shown again.
void CImageView::OnBlinkTick() {
    if (m_document.GetImageMode() != ImageMode::Blink) {
        m_blinkTimer->stop();
        if (std::exchange(m_blinkPhase, 0) == 1)
            ShowBlinkPhaseOnCamera();
    } else {
        m_blinkPhase = 1 - m_blinkPhase;
        ShowBlinkPhaseOnCamera();
    }
    Invalidate();
}

void CImageView::ShowBlinkPhaseOnCamera() {
    CVision& camera = App().Camera();
    if (!DrawsItself(camera))
        return;
    if (m_blinkPhase == 1)
        camera.Start(CameraActivity::ViewReference);
    else
        camera.Stop(CameraActivity::ViewLive);
}

void CImageView::DrawBlinkImage(Canvas& canvas, const Rect& target) {
    const Picture& comparison = m_document.GetComparisonImage().GetPicture();
    if (comparison.IsEmpty())
        return;
    const CSystemSettings& settings = App().Settings();
    const Point shift = settings.vision.referenceShift;
    if (m_document.IsImageMaximized()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const Size screenSize = screen ? Size{screen->size().width(), screen->size().height()}
                                       : Size{target.Width(), target.Height()};
        const BlinkPlacement place = PlaceBlink(settings, screenSize.width);
        canvas.Blit(comparison.View(), Rect::At(target.TopLeft() + shift + place.origin,
                                                {screenSize.width + place.increase.width,
                                                 screenSize.height + place.increase.height}));
        return;
    }
    const Size shown{static_cast<int>(std::lround(comparison.Width() * m_layout.zoom)),
                     static_cast<int>(std::lround(comparison.Height() * m_layout.zoom))};
    canvas.Blit(comparison.View(), Rect::At(target.TopLeft() + shift + Point{-1, 0}, shown));
}

// Only over the camera's picture: what would fall beside it has nothing to be compared with.
void CImageView::DrawOverlayImage(Canvas& canvas, const Rect& camera) {
    const Picture& comparison = m_document.GetComparisonImage().GetPicture();
    if (comparison.IsEmpty())
        return;
    const int level = m_document.GetOverlayLevel();
    const double zoom = m_layout.zoom;
    const Point corner = m_layout.offset - GetViewOrigin() + App().Settings().vision.referenceShift;
    const PictureView pixels = comparison.View();
    for (int y = 0; y < comparison.Height(); ++y) {
        if (!OverlayDraws(y, level))
            continue;
        const int shownY = static_cast<int>(std::floor(y * zoom + 0.5));
        for (int x = 0; x < comparison.Width(); ++x) {
            const Point shown =
                corner + Point{static_cast<int>(std::floor(x * zoom + 0.5)), shownY};
            if (OverlayDraws(x, level) && camera.Contains(shown))
                canvas.SetPixel(shown, pixels.ColorAt(x, y));
        }
    }
}

}  // namespace kep
