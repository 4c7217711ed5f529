// A picture in memory that keeps what is drawn on it. Any thread may draw on it or read it.
// Shapes are not anti-aliased, so that a colour key cuts them out cleanly.
#pragma once

#include "platform/drawing/drawing_device.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kep {

class CairoPainter;

class Surface final : public DrawingDevice {
public:
    static constexpr int kDotsPerInch = 96;

    class Figure;

    explicit Surface(Size size = {}, Color fill = kBlack);
    explicit Surface(const PictureView& picture);

    /// Keeps the pixels that both sizes share.
    void Resize(Size size, Color fill = kBlack);
    void Clear(Color color = kBlack);

    /// Black outside the surface.
    Color GetPixel(Point point) const;
    /// A 24-bit copy.
    Picture ToPicture() const;
    /// Lends the 32-bit pixels; nobody draws meanwhile, and `reader` must not either.
    void Read(const std::function<void(const PictureView&)>& reader) const;

    /// `listener` is called after every drawing, on the thread that drew. Set it before sharing
    /// the surface between threads.
    void OnChange(std::function<void()> listener);

    /// What is drawn from now on lies over other content, so the last figure no longer stands.
    void ForgetFigure();

    Size GetSize() const override;
    int DotsPerInch() const override { return kDotsPerInch; }
    void SetPixels(std::span<const Point> points, Color color) override;
    void StrokePolyline(std::span<const Point> points, const Pen& pen) override;
    void FillPolygon(std::span<const Point> corners, Color color) override;
    void FillRect(const Rect& area, Color color) override;
    void InvertRect(const Rect& area) override;
    void DrawPicture(const PictureView& picture, const Rect& target,
                     std::optional<Color> key) override;
    void DrawText(Point corner, std::string_view text, const Font& font, Color color) override;
    int TextWidth(std::string_view text, const Font& font) const override;
    FontMetrics Metrics(const Font& font) const override;

private:
    /// An opaque shape of a figure, as it is drawn in pixels.
    struct Shape {
        enum class Kind { Pixels, Line, Polygon, Box };
        Kind kind;
        std::vector<Point> points;
        Rect box;
        Pen pen;
    };

    bool OpenFigure();
    void CloseFigure();
    bool InOwnFigure() const;
    /// A shape that a figure may repeat.
    void Take(Shape::Kind kind, std::span<const Point> points, const Rect& box, const Pen& pen);
    void Paint(Shape::Kind kind, std::span<const Point> points, const Rect& box, const Pen& pen);
    /// Draws the shapes of the open figure that were held back as a repetition.
    void DrawHeld();
    /// Any drawing that is not a shape of the open figure.
    template <class Drawing>
    void Change(Drawing drawing);
    std::span<std::uint32_t> Row(int y);
    void Plot(Point point, Color color);
    void StrokeThin(std::span<const Point> points, const Pen& pen);
    void StrokeSolid(std::span<const Point> points, Color color);
    CairoPainter Painter();
    PictureView View() const;

    mutable std::mutex m_mutex;
    Size m_size;
    std::vector<std::uint32_t> m_pixels;  // 0xFFRRGGBB, top row first
    std::function<void()> m_onChange;

    // The last figure drawn, while nothing has been drawn over it since.
    std::vector<Shape> m_figure;
    bool m_figureStands = false;
    // The open figure: its thread; how many of its first shapes were held back undrawn because they
    // repeat the last figure's first ones; its shapes drawn after them, and whether it can stand as
    // the last figure when it closes.
    std::thread::id m_figureThread;
    bool m_figureOpen = false;
    std::vector<Shape> m_drawing;
    std::size_t m_held = 0;
    bool m_repeating = false;
    bool m_opaque = true;
};

/// Brackets a figure on a surface, such as a tool that is drawn at every tick, for as long as it
/// lives. Every pixel of a figure of opaque shapes takes the colour of the last of its shapes that
/// covers it, whatever lay beneath, so the same figure drawn again straight over itself changes no
/// pixel: it is then left undrawn. Shapes that depend on what lies beneath (text, inversion,
/// pictures) are drawn every time. A figure opened inside another, or on a surface where another
/// thread has one open, is part of what is drawn around it.
class Surface::Figure {
public:
    explicit Figure(Surface& surface) : m_surface(surface.OpenFigure() ? &surface : nullptr) {}
    Figure() = default;
    Figure(Figure&& other) noexcept : m_surface(std::exchange(other.m_surface, nullptr)) {}
    Figure& operator=(Figure&&) = delete;
    ~Figure() {
        if (m_surface)
            m_surface->CloseFigure();
    }

private:
    Surface* m_surface = nullptr;
};

}  // namespace kep
