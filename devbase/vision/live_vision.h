// The base of the live cameras that draw themselves: it shows their video in the window, with the
// tools' marks over it, and holds the frame that was snapped for measuring.
//
// A derived class supplies frames in two ways: `FetchFrame` when one is wanted for measuring, and
// `ShowFrame` from its streaming thread. It stops that thread in its own destructor.
#pragma once

#include "devbase/vision/compositor.h"
#include "devbase/vision/frame_vision.h"
#include "devbase/vision/live_effects.h"
#include "devbase/vision/overlay_marks.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace kep {

class CLiveVision : public CFrameVision {
public:
    static constexpr int kInitializedLive = 3;
    static constexpr std::size_t kMaxOverlayPoints = 10000;

    CLiveVision();

    int Initialization(bool enable, int mode) override;
    int AutoDetect() override { return kInitializedLive; }
    void Close() override;
    void Reset() override {
        m_colorIndex = ToolColor::Red;
        m_ownColor.reset();
    }
    int GetType() const override { return CameraType::Capture; }
    int GetClearType() const override { return CameraKind::DrawsItself; }
    bool IsAlive() const override { return true; }
    bool IsColorImage() const override { return GetBits() != 8; }

    void Live(bool on) override;
    /// When no frame comes the image is black, so that no tool measures the one before. While
    /// streaming, the frame snapped is also shown, so that what a tool finds in it is drawn over
    /// the picture it was found in, however far the stream lags.
    void Snap() override;
    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override;
    bool SetReferenceImage(const PictureView& reference) override;
    bool CopyImage(const Rect&) override;

    void Start(CameraActivity activity) override;
    void Stop(CameraActivity activity) override;
    int GetAdjustment(CameraAdjustment what) const override;
    void SetAdjustment(CameraAdjustment what, int value) override;

    void SetWnd(ViewWindow* window) override;
    void SizeChanged(const Rect& view) override;

    void ClearGraph(bool repaint) override;
    /// The marks are a layer of their own, which no redraw of the window wipes.
    bool MarksAreWipedUnseen() const override { return false; }
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawCircle(int x, int y, int radiusX, int radiusY, double start, double end) override;
    void DrawOval(int x, int y, int flatStep, int steepStep, int radiusX, int radiusY, double angle,
                  double aspect) override;
    void DrawPixel(int x, int y) override;
    void DrawPixels(std::span<const Point> points) override;
    /// The tools' marks are painted in the colour of the index; lines and points drawn after a
    /// colour given by value keep that colour, until an index is given again.
    void SetColor(int index) override;
    void SetColor(Color color) override;
    void DrawHandle(Point at) override;
    void DrawString(int x, int y, Color color, const std::string& text) override;

protected:
    /// A frame exposed after this call began, in the format last set; null when none comes.
    virtual std::shared_ptr<const Picture> FetchFrame() = 0;
    /// Video is wanted while the camera is enabled, live and has a window.
    virtual void SetStreaming(bool on) = 0;

    /// Also blanks the image.
    void SetFrameFormat(Size size, int bits);
    /// For the streaming thread: it neither paints nor takes the engine lock.
    void ShowFrame(std::shared_ptr<const Picture> frame);
    /// For a streaming thread that fetches its own frames: fetching and showing take turns with a
    /// snap, so that no frame exposed before the one snapped is shown after it.
    void ShowNextFrame();
    /// Counts the changes of what a shown frame is laid under: the window, the view and the
    /// magnifier. A camera that shows no new frame while it stands still shows one when it moves.
    std::uint64_t DisplayChanges() const;

    std::shared_ptr<const Picture> Frame() const override { return m_frame; }
    /// Always the green byte.
    FrameView GreyLevels(PixelType) const override { return FrameView{m_frame}; }

private:
    /// What the streaming thread shares with the others.
    struct Display {
        ViewWindow* window = nullptr;  // null unless streaming
        CameraActivity view = CameraActivity::ViewLive;
        std::shared_ptr<const Picture> reference;
        Magnifier magnifier;
    };

    Display CurrentDisplay() const;
    template <class Change>
    void ChangeDisplay(Change change);
    void UpdateStreaming();
    void FitLayers();
    void Present();
    void ClearOverlay();
    void DrawOverlay();
    Point Scaled(Point imagePoint) const;
    void AddMarks(std::span<const Point> points);

    std::shared_ptr<const Picture> m_frame;
    std::mutex m_fetchMutex;
    double m_displayScale = 1.0;
    bool m_marksProtected = false;
    bool m_marksPainted = false;
    std::optional<Color> m_ownColor;
    bool m_streaming = false;
    OverlayMarks m_marks{kMaxOverlayPoints};
    Compositor m_compositor;

    mutable std::mutex m_displayMutex;
    Display m_display;
    std::uint64_t m_displayChanges = 0;
};

}  // namespace kep
