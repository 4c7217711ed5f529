// The drawing that surfaces and PDF pages both leave to Cairo. For this folder only.
#pragma once

#include "platform/drawing/pen.h"
#include "platform/drawing/rect.h"

#include <cairo.h>

#include <memory>
#include <span>
#include <string_view>

namespace kep {

using CairoSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

/// The stretches of a broken line, in pen widths.
struct Dashes {
    int on = 1;
    int off = 0;
};

constexpr Dashes DashesOf(PenStyle style) {
    return style == PenStyle::Dotted ? Dashes{3, 3}
                                     : (style == PenStyle::Dashed ? Dashes{18, 6} : Dashes{});
}

class CairoPainter {
public:
    explicit CairoPainter(cairo_surface_t* target);

    cairo_t* Context() const { return m_context.get(); }

    void SetColor(Color color);
    void Stroke(std::span<const Point> points, const Pen& pen);
    void Fill(std::span<const Point> corners, Color color);
    void Fill(const Rect& area, Color color);
    void Text(Point corner, std::string_view text, const Font& font, Color color);

    static int TextWidth(std::string_view text, const Font& font);
    static FontMetrics Metrics(const Font& font);

private:
    static CairoPainter ForMeasuring(const Font& font);
    void SetFont(const Font& font);

    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> m_context;
};

}  // namespace kep
