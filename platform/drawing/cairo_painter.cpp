/*
 * Draws lines, filled shapes and text on a Cairo surface in whole pixel coordinates. Each drawing
 * call sets its colour, builds a path and uses it up. Text measures itself through Metrics and
 * TextWidth, which work on an empty image of their own, so sizes do not depend on the surface
 * being drawn on.
 */
#include "platform/drawing/cairo_painter.h"

#include "platform/text/numbers.h"

#include <cmath>
#include <string>

namespace kep {

CairoPainter::CairoPainter(cairo_surface_t* target)
    : m_context(cairo_create(target), cairo_destroy) {
    // This covers lines and fills only; SetFont chooses the smoothing of text separately.
    cairo_set_antialias(Context(), CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(Context(), CAIRO_FILL_RULE_EVEN_ODD);
}

void CairoPainter::SetColor(Color color) {
    cairo_set_source_rgb(Context(), color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

void CairoPainter::Stroke(std::span<const Point> points, const Pen& pen) {
    SetColor(pen.color);
    cairo_set_line_width(Context(), pen.width);
    cairo_set_line_join(Context(), CAIRO_LINE_JOIN_ROUND);
    if (const Dashes dashes = DashesOf(pen.style); dashes.off > 0) {
        // Cairo wants lengths, not pen widths: a dashed pen 2 wide gets 36 on and 12 off.
        const double pattern[] = {1.0 * dashes.on * pen.width, 1.0 * dashes.off * pen.width};
        cairo_set_dash(Context(), pattern, 2, 0.0);
    }
    const double toCenter = pen.width % 2 == 1 ? 0.5 : 0.0;
    for (const Point point : points)
        cairo_line_to(Context(), point.x + toCenter, point.y + toCenter);
    // Closing the path joins the last line to the first; otherwise that corner would have two
    // loose ends.
    if (points.size() > 2 && points.front() == points.back())
        cairo_close_path(Context());
    cairo_stroke(Context());
}

void CairoPainter::Fill(std::span<const Point> corners, Color color) {
    SetColor(color);
    for (const Point corner : corners)
        cairo_line_to(Context(), corner.x, corner.y);
    cairo_fill(Context());
}

void CairoPainter::Fill(const Rect& area, Color color) {
    SetColor(color);
    cairo_rectangle(Context(), area.left, area.top, area.Width(), area.Height());
    cairo_fill(Context());
}

void CairoPainter::Text(Point corner, std::string_view text, const Font& font, Color color) {
    const int baseLine = Metrics(font).ascent;
    // Moving before turning makes the corner the pivot. Cairo turns clockwise for positive angles,
    // so the sign is changed to turn counter-clockwise.
    cairo_translate(Context(), corner.x, corner.y);
    cairo_rotate(Context(), -font.angle);
    SetFont(font);
    SetColor(color);
    cairo_move_to(Context(), 0, baseLine);
    cairo_show_text(Context(), std::string{text}.c_str());

    const auto rule = [&](int top) {
        // Showing text leaves a current point behind, which must not become part of the bar. The
        // axes are still turned, so the bar follows slanted text.
        cairo_new_path(Context());
        Fill(Rect::At({0, top}, {TextWidth(text, font), std::max(1, font.height / 14)}), color);
    };
    // At height 28 the underline is 2 thick and starts 2 below the base line; the strike-out
    // starts 8 above it.
    if (font.underline)
        rule(baseLine + font.height / 10);
    if (font.strikeOut)
        rule(baseLine - font.height * 3 / 10);
}

int CairoPainter::TextWidth(std::string_view text, const Font& font) {
    cairo_text_extents_t extents{};
    cairo_text_extents(ForMeasuring(font).Context(), std::string{text}.c_str(), &extents);
    // The advance, unlike the inked width, includes spaces at the end.
    return Truncate(std::ceil(extents.x_advance));
}

FontMetrics CairoPainter::Metrics(const Font& font) {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
    cairo_font_extents_t extents{};
    cairo_font_extents(ForMeasuring(font).Context(), &extents);
    // The sum is rounded up once: an ascent of 10.3 and a descent of 2.4 give a height of 13, not
    // 11 + 3.
    return {Truncate(std::ceil(extents.ascent + extents.descent)),
            Truncate(std::ceil(extents.ascent)),
            Truncate(0.5 + 1.0 * TextWidth(kLetters, font) / kLetters.size())};
}

CairoPainter CairoPainter::ForMeasuring(const Font& font) {
    const CairoSurface nowhere{cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0),
                               cairo_surface_destroy};
    // The Cairo context holds its own reference to the surface, so the painter stays usable after
    // nowhere is released.
    CairoPainter painter{nowhere.get()};
    painter.SetFont(font);
    return painter;
}

void CairoPainter::SetFont(const Font& font) {
    cairo_select_font_face(Context(), font.family.c_str(),
                           font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(Context(), font.height);

    // Pictures are saved and scaled, so text must not depend on the screen's colour stripes.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Cairo copies the options, so they can be destroyed at once.
    cairo_set_font_options(Context(), options);
    cairo_font_options_destroy(options);
}

}  // namespace kep
