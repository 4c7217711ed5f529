// A picture in memory that keeps what is drawn on it. Any thread may draw on it or read it.
// Shapes are not anti-aliased, so that a colour key cuts them out cleanly.
#pragma once

#include "platform/drawing/drawing_device.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace kep {

class CairoPainter;

class Surface final : public DrawingDevice {
public:
    static constexpr int kDotsPerInch = 96;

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
    template <class Drawing>
    void Change(Drawing drawing);
    std::span<std::uint32_t> Row(int y);
    void Plot(Point point, Color color);
    void StrokeThin(std::span<const Point> points, const Pen& pen);
    CairoPainter Painter();
    PictureView View() const;

    mutable std::mutex m_mutex;
    Size m_size;
    std::vector<std::uint32_t> m_pixels;  // 0xFFRRGGBB, top row first
    std::function<void()> m_onChange;
};

}  // namespace kep
