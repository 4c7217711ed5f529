/*
 * Runs the display side of a camera that delivers frames through FetchFrame. Snap keeps a frame
 * for measuring, while ShowNextFrame only shows one; both go through ShowFrame, which adds effects
 * to a copy and hands it to the compositor. Settings shared with the showing side live in
 * m_display, guarded by m_displayMutex, and fetching has its own mutex. Drawing calls merely
 * collect marks, scaled to the view, until DrawOverlay paints them.
 */
#include "devbase/vision/live_vision.h"

#include "devbase/util/plane_geometry.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/view_window.h"
#include "platform/text/numbers.h"
#include "platform/ui/desktop.h"

#include <algorithm>
#include <utility>

namespace kep {
namespace {

constexpr int kNarrowestView = 100;

// Relies on the view activities standing next to each other in the enumeration, from ViewLive to
// ViewReference.
bool IsView(CameraActivity activity) {
    return activity >= CameraActivity::ViewLive && activity <= CameraActivity::ViewReference;
}

bool IsPlainDrawing(CameraActivity activity) {
    using enum CameraActivity;
    return activity == Drawing0 || activity == Drawing1 || activity == Drawing3 ||
           activity == Drawing4 || activity == Drawing6;
}

inline Point ScaledBy(double scale, Point point) {
    return {Truncate(point.x * scale), Truncate(point.y * scale)};
}

}  // namespace

CLiveVision::CLiveVision() {
    // Provides a blank frame from the start, so m_frame is never null before the first snap.
    SetFrameFormat(kDefaultImageSize, m_bits);
}

template <class Change>
void CLiveVision::ChangeDisplay(Change change) {
    // The change runs with the lock held, so it should be brief and not call anything that takes
    // the lock again. The counter lets others notice that a setting has changed without comparing
    // them.
    const std::scoped_lock lock{m_displayMutex};
    change(m_display);
    ++m_displayChanges;
}

std::uint64_t CLiveVision::DisplayChanges() const {
    const std::scoped_lock lock{m_displayMutex};
    return m_displayChanges;
}

CLiveVision::Display CLiveVision::CurrentDisplay() const {
    const std::scoped_lock lock{m_displayMutex};
    return m_display;
}

int CLiveVision::Initialization(bool enable, int mode) {
    CVision::Initialization(enable, mode);
    UpdateStreaming();
    return kInitializedLive;
}

void CLiveVision::Close() {
    // Disabling comes first, because UpdateStreaming decides by this flag to give up the window
    // and stop the stream.
    m_enabled = false;
    UpdateStreaming();
    ClearOverlay();
    ChangeDisplay([](Display& display) { display.reference.reset(); });
}

void CLiveVision::Live(bool on) {
    CVision::Live(on);
    UpdateStreaming();
}

void CLiveVision::SetWnd(ViewWindow* window) {
    CVision::SetWnd(window);
    UpdateStreaming();
}

void CLiveVision::UpdateStreaming() {
    // The single place that decides whether pictures flow: it takes an enabled camera, live mode
    // and a window. Whatever changes one of these has to call this method afterwards.
    ViewWindow* window = m_enabled && m_live ? GetWnd() : nullptr;
    ChangeDisplay([window](Display& display) {
        // A window that is being given up gets a null picture, so it does not go on showing the
        // last frame.
        if (display.window && display.window != window)
            display.window->Post(nullptr);
        display.window = window;
    });
    // SetStreaming is called only when the state flips; swapping one window for another keeps the
    // stream running. The display lock is already released here, so a frame being shown meanwhile
    // can still take it.
    if (const bool streaming = window != nullptr;
        std::exchange(m_streaming, streaming) != streaming)
        SetStreaming(streaming);
}

void CLiveVision::SetFrameFormat(Size size, int bits) {
    m_imageSize = size;
    m_bits = bits;
    m_frame = std::make_shared<const Picture>(size, bits);
    FitLayers();
}

void CLiveVision::Snap() {
    if (!m_enabled || IsSingleSnap())
        return;
    // Keeps Snap and ShowNextFrame from fetching and composing at the same time.
    const std::scoped_lock lock{m_fetchMutex};
    auto frame = FetchFrame();
    const bool fetched = frame != nullptr;
    // After a failed fetch a blank frame takes the place of the old one, so measurements do not go
    // on using a stale picture.
    m_frame = fetched ? std::move(frame) : std::make_shared<const Picture>(m_imageSize, m_bits);
    if (fetched && m_streaming)
        ShowFrame(m_frame);
}

// Leaves m_frame alone, so the picture being measured does not change as live frames pass. A
// failed fetch simply keeps the last picture on show.
void CLiveVision::ShowNextFrame() {
    const std::scoped_lock lock{m_fetchMutex};
    if (auto frame = FetchFrame())
        ShowFrame(std::move(frame));
}

bool CLiveVision::FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) {
    const auto frame = m_enabled ? FetchFrame() : nullptr;
    return frame && CopyArea(frame->View(), area, bits, pixels);
}

bool CLiveVision::SetReferenceImage(const PictureView& reference) {
    // Converted to 24 bits before the lock is taken, since the comparison works on three bytes per
    // pixel.
    auto picture = std::make_shared<const Picture>(reference, 24);
    if (picture->IsEmpty())
        return false;
    ChangeDisplay([&](Display& display) { display.reference = std::move(picture); });
    return true;
}

bool CLiveVision::CopyImage(const Rect& /*area*/) {
    const auto frame = m_enabled ? FetchFrame() : nullptr;
    return frame && Desktop::Current().SetClipboardPicture(frame);
}

void CLiveVision::ShowFrame(std::shared_ptr<const Picture> frame) {
    // A copy of the settings lets the slow picture work run without the lock and with values that
    // cannot change halfway.
    const Display display = CurrentDisplay();
    const bool compares = display.reference && display.view != CameraActivity::ViewLive;
    if (compares || display.magnifier.IsShown(frame->GetSize())) {
        // The frame may be the one that is measured, so effects go into a copy, made with 24 bits
        // whatever the source has. With no effect on, that copy is saved.
        Picture shown{frame->View(), 24};
        if (compares)
            CompareWithReference(shown, *display.reference, display.view);
        // Enlarges from the untouched frame, so the inset shows plain live pixels even while a
        // comparison is on.
        display.magnifier.Draw(*frame, shown);
        frame = std::make_shared<const Picture>(std::move(shown));
    }
    m_compositor.SetLiveFrame(std::move(frame));
    Present();
}

/// Under the mutex, so that a window which has been taken back is never touched.
void CLiveVision::Present() {
    const std::scoped_lock lock{m_displayMutex};
    if (m_display.window)
        m_compositor.Present(*m_display.window, {});
}

void CLiveVision::Start(CameraActivity activity) {
    using enum CameraActivity;
    if (!m_enabled)
        return;
    if (IsView(activity)) {
        ChangeDisplay([activity](Display& display) { display.view = activity; });
    } else if (IsPlainDrawing(activity)) {
        m_marksProtected = false;
    } else if (activity == DrawTool) {
        // This clearing respects protected marks, whereas the ClearOverlay calls below remove them
        // regardless.
        ClearGraph(false);
    } else if (activity == DrawAllTools) {
        ClearOverlay();
        // From here on neither ClearGraph nor the ShowOverlay adjustment can remove the marks,
        // until a plain drawing starts or stops, or ResetMarks stops.
        m_marksProtected = true;
    } else if (activity == ClearMarks || activity == ResetMarks) {
        ClearOverlay();
    }
}

void CLiveVision::Stop(CameraActivity activity) {
    using enum CameraActivity;
    if (!m_enabled)
        return;
    if (IsView(activity)) {
        // Ending any comparison goes back to the plain live picture.
        Start(ViewLive);
    } else if (IsPlainDrawing(activity)) {
        m_marksProtected = false;
    } else if (activity == DrawTool || activity == DrawAllTools) {
        // The marks gathered since Start become visible only now, in one go.
        DrawOverlay();
    } else if (activity == ResetMarks) {
        m_marksProtected = false;
        ClearOverlay();
    }
}

int CLiveVision::GetAdjustment(CameraAdjustment what) const {
    return what == CameraAdjustment::MagnifierCorner ? CurrentDisplay().magnifier.corner : 0;
}

void CLiveVision::SetAdjustment(CameraAdjustment what, int value) {
    using enum CameraAdjustment;
    // Handled before ChangeDisplay, because DrawOverlay ends in Present, which takes the display
    // lock itself.
    if (what == ShowOverlay && !m_marksProtected)
        value != 0 ? DrawOverlay() : ClearOverlay();

    ChangeDisplay([&](Display& display) {
        if (what == MagnifierCorner)
            display.magnifier.corner = value;
        else if (what == MagnifierHidden)
            display.magnifier.hidden = value != 0;
        else if (what == MagnifierX)
            display.magnifier.center.x = value;
        else if (what == MagnifierY)
            display.magnifier.center.y = value;
    });
}

void CLiveVision::SizeChanged(const Rect& view) {
    // A view that has shrunk to almost nothing keeps the previous layout instead of a uselessly
    // small scale.
    if (view.Width() < kNarrowestView)
        return;
    CVision::SizeChanged(view);
    if (!m_enabled || !GetWnd())
        return;
    FitLayers();
    DrawOverlay();
}

void CLiveVision::FitLayers() {
    const bool fitted = !m_viewRect.IsEmpty() && m_imageSize.width > 0;
    // The width alone sets the scale, so proportions are kept: an image of 1280 by 1024 in a view
    // 640 wide gets 0.5 and a layer of 640 by 512. Without a view or an image width the scale is
    // 1.
    m_displayScale = fitted ? 1.0 * m_viewRect.Width() / m_imageSize.width : 1.0;
    const Size size{fitted ? m_viewRect.Width() : m_imageSize.width,
                    Truncate(m_imageSize.height * m_displayScale)};
    m_compositor.Resize(size);
    // Where the view has room to spare it centres the picture, or scrolls it.
    m_compositor.PlaceLiveFrame(Rect::At(fitted ? m_viewRect.TopLeft() : Point{}, size));
}

void CLiveVision::ClearGraph(bool /*repaint*/) {
    if (m_enabled && !m_marksProtected)
        ClearOverlay();
}

void CLiveVision::ClearOverlay() {
    m_marks.Clear();
    // Wiping the tool layer is skipped when nothing was painted since the last clearing.
    if (std::exchange(m_marksPainted, false))
        m_compositor.Tools().Clear(Compositor::kTransparent);
}

void CLiveVision::DrawOverlay() {
    if (!GetWnd())
        return;
    // The list only grows between two clearings, so painting it again covers what was there.
    m_marks.Paint(Canvas{m_compositor.Tools()}, OverlayColor(m_colorIndex));
    m_marksPainted = true;
    Present();
}

void CLiveVision::DrawLine(int x1, int y1, int x2, int y2) {
    // The end points are scaled before the line is stepped, so its points are worked out in view
    // pixels.
    if (GetWnd())
        AddMarks(LinePoints(Scaled({x1, y1}), Scaled({x2, y2})));
}

void CLiveVision::DrawCircle(int x, int y, int radiusX, int radiusY, double start, double end) {
    // Angles whose ends land on the same pixel, such as 0 and 360, mean the whole circle. Two
    // nearly equal angles on a small circle do so as well.
    const bool whole =
        ArcEnd({x, y}, radiusX, radiusY, start) == ArcEnd({x, y}, radiusX, radiusY, end);
    DrawPixels(ArcPoints({x, y}, radiusX, radiusY, whole ? 0 : start, whole ? 360 : end));
}

void CLiveVision::DrawOval(int x, int y, int flatStep, int steepStep, int radiusX, int radiusY,
                           double angle, double aspect) {
    auto points = OvalPoints({x, y}, flatStep, steepStep, radiusX, radiusY);
    // Turning happens in image coordinates round the centre; DrawPixels scales afterwards.
    for (Point& point : points)
        transform(point.x, point.y, x, y, -angle, aspect);
    DrawPixels(points);
}

void CLiveVision::DrawPixel(int x, int y) {
    const Point point{x, y};
    DrawPixels({&point, 1});
}

void CLiveVision::DrawPixels(std::span<const Point> points) {
    const double scale = m_displayScale;
    if (scale == 1.0) {
        AddMarks(points);
        return;
    }
    std::vector<Point> scaled(points.size());
    // Coordinates are cut, not rounded: at scale 0.5, (5, 7) becomes (2, 3), so neighbouring
    // points may fall on one pixel.
    std::ranges::transform(points, scaled.begin(),
                           [scale](Point point) { return ScaledBy(scale, point); });
    AddMarks(scaled);
}

void CLiveVision::AddMarks(std::span<const Point> points) {
    // Marks added with their own colour keep it. The others are painted in the indexed colour that
    // is current when DrawOverlay runs, not the one current when they were added.
    if (m_ownColor)
        m_marks.AddPoints(points, *m_ownColor);
    else
        m_marks.AddPoints(points);
}

void CLiveVision::SetColor(int index) {
    CFrameVision::SetColor(index);
    // Choosing an indexed colour ends the use of an own colour, which would otherwise still win in
    // AddMarks.
    m_ownColor.reset();
}

void CLiveVision::SetColor(Color color) {
    CFrameVision::SetColor(color);
    m_ownColor = color;
}

void CLiveVision::DrawHandle(Point at) {
    m_marks.AddDot(Scaled(at));
}

void CLiveVision::DrawString(int x, int y, Color color, const std::string& text) {
    if (GetWnd())
        m_marks.AddText({x, y}, color, text);
}

Point CLiveVision::Scaled(Point imagePoint) const {
    return ScaledBy(m_displayScale, imagePoint);
}

}  // namespace kep
