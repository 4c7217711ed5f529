/*
 * Turns drawing in logical units into device pixels and passes it to m_device. Points go through
 * ToDevice and boxes through DeviceRect; Stroke and PaintShape then apply the current pen and
 * brush to pixel coordinates. Curves are traced into pixel outlines by PixelEllipse, so the device
 * only needs to know polylines and polygons. In the Paper mapping a unit is a hundredth of an inch
 * and y grows upwards; otherwise a unit is a pixel.
 */
#include "platform/drawing/canvas.h"

#include "platform/text/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kep {
namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;
constexpr double kPaperUnitsPerInch = 100.0;
constexpr double kOrdinaryTextInches = 10.0 / 72.0;

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. The floor matters below zero,
// where truncating -2.7 + 0.5 would give -2 instead of -3.
int Nearest(double value) {
    return Truncate(std::floor(value + 0.5));
}

/// The ellipse through the outermost pixels of a box. Its angles are those of the circle that it
/// is a stretched copy of, counter-clockwise as seen.
class PixelEllipse {
public:
    // Right and bottom lie outside the box, hence the -1: a box 11 wide from 0 has radius 5 and
    // reaches pixels 0 to 10.
    explicit PixelEllipse(const Rect& box)
        : m_box(box), m_radiusX((box.Width() - 1) / 2.0), m_radiusY((box.Height() - 1) / 2.0) {}

    std::vector<Point> Outline() const { return Trace(0.0, kFullTurn); }

    /// Traced again only when this thread has not drawn the same arc lately.
    const std::vector<Point>& Between(Point start, Point end) const {
        const double from = AngleOf(start);
        const double sweep = AngleOf(end) - from;
        // Angles jump at half a turn: from 170 to -170 degrees the difference is -340, and a full
        // turn more makes it 20. Equal angles give the whole ellipse.
        return Remembered(from, sweep > 0 ? sweep : sweep + kFullTurn);
    }

private:
    double AngleOf(Point point) const {
        const double right = point.x - (m_box.left + m_box.Width() / 2.0);
        const double up = (m_box.top + m_box.Height() / 2.0) - point.y;
        // Scaling by the opposite side undoes the stretch without a division. In a box of 200 by
        // 100, a point 100 right of the centre and 50 above it is at 45 degrees.
        return std::atan2(up * m_box.Width(), right * m_box.Height());
    }

    /// A tool's rings are drawn again at every pass, and tracing one takes a sine and a cosine for
    /// each of its pixels; a handful of the last arcs are kept, for each thread that draws.
    const std::vector<Point>& Remembered(double from, double sweep) const {
        struct Traced {
            Rect box;
            double from = 0.0;
            double sweep = 0.0;
            std::vector<Point> points;
        };
        constexpr std::size_t kKept = 8;
        thread_local std::array<Traced, kKept> traced;
        thread_local std::size_t next = 0;
        for (const Traced& arc : traced) {
            // The angles can be compared exactly, since the same box and points always compute the
            // same values. Slots not used yet have no points.
            if (arc.box == m_box && arc.from == from && arc.sweep == sweep && !arc.points.empty())
                return arc.points;
        }
        // Slots are reused in turn, so a returned reference holds only until this thread has
        // traced eight more arcs.
        Traced& arc = traced[next];
        next = (next + 1) % kKept;
        arc = {m_box, from, sweep, Trace(from, sweep)};
        return arc.points;
    }

    std::vector<Point> Trace(double from, double sweep) const {
        constexpr int kMostChords = 8192;
        const double length = sweep * std::max(m_radiusX, m_radiusY);
        // About one chord for each pixel of length: a full circle of radius 50 gets 314. The lower
        // limit keeps tiny arcs round.
        const int chords = std::clamp(Truncate(length), 16, kMostChords);
        std::vector<Point> points;
        for (int i = 0; i <= chords; ++i) {
            const double angle = from + sweep * i / chords;
            const Point point{Nearest(m_box.left + m_radiusX * (1 + std::cos(angle))),
                              Nearest(m_box.top + m_radiusY * (1 - std::sin(angle)))};
            // Neighbouring chord ends often round to the same pixel, which is kept once.
            if (points.empty() || point != points.back())
                points.push_back(point);
        }
        return points;
    }

    Rect m_box;
    double m_radiusX;
    double m_radiusY;
};

}  // namespace

Point Canvas::ToDevice(Point point) const {
    const int down = ToPixels(point.y);
    // Device rows count downwards, so Paper changes the sign of y. At 300 dots per inch (50, 20)
    // lies 150 pixels right of the origin and 60 above it.
    return m_origin + Point{ToPixels(point.x), m_mapping == Mapping::Paper ? -down : down};
}

Point Canvas::FromDevice(Point devicePixel) const {
    const Point offset = devicePixel - m_origin;
    return {ToUnits(offset.x), ToUnits(m_mapping == Mapping::Paper ? -offset.y : offset.y)};
}

void Canvas::SetPixel(Point point, Color color) {
    SetPixels({&point, 1}, color);
}

void Canvas::SetPixels(std::span<const Point> points, Color color) {
    m_device->SetPixels(DevicePoints(points), color);
}

void Canvas::Line(Point from, Point to) {
    Polyline(std::array{from, to});
}

void Canvas::Polyline(std::span<const Point> points) {
    // A tool draws a score of short lines at every pass: they are mapped without taking memory.
    constexpr std::size_t kShort = 8;
    if (points.size() > kShort)
        return Stroke(DevicePoints(points));
    std::array<Point, kShort> mapped;
    std::ranges::transform(points, mapped.begin(), [this](Point point) { return ToDevice(point); });
    Stroke(std::span{mapped}.first(points.size()));
}

void Canvas::Arc(const Rect& box, Point start, Point end) {
    // An arc is only stroked; the brush plays no part. An empty box is skipped because its radius
    // would be negative.
    if (const Rect area = DeviceRect(box); !area.IsEmpty())
        Stroke(PixelEllipse{area}.Between(ToDevice(start), ToDevice(end)));
}

void Canvas::Rectangle(const Rect& box) {
    const Rect area = DeviceRect(box);
    if (area.IsEmpty())
        return;
    if (m_brush)
        m_device->FillRect(area, m_brush->color);
    const Point first = area.TopLeft();
    // The outline runs through the last pixels inside the area: 10 to 20 across is drawn from 10
    // to 19.
    const Point last = area.BottomRight() - Point{1, 1};
    Stroke(std::array{first, Point{last.x, first.y}, last, Point{first.x, last.y}, first});
}

void Canvas::Ellipse(const Rect& box) {
    if (const Rect area = DeviceRect(box); !area.IsEmpty())
        PaintShape(PixelEllipse{area}.Outline());
}

void Canvas::Pie(const Rect& box, Point start, Point end) {
    const Rect area = DeviceRect(box);
    if (area.IsEmpty())
        return;
    // This must be a copy: adding the centre to the remembered arc itself would spoil it for later
    // calls.
    std::vector<Point> outline = PixelEllipse{area}.Between(ToDevice(start), ToDevice(end));
    outline.push_back(area.Center());
    PaintShape(std::move(outline));
}

void Canvas::Polygon(std::span<const Point> corners) {
    // PaintShape reads the first corner, so it must not get an empty outline.
    if (!corners.empty())
        PaintShape(DevicePoints(corners));
}

void Canvas::Fill(const Rect& area, Color color) {
    m_device->FillRect(DeviceRect(area), color);
}

void Canvas::Invert(const Rect& area) {
    m_device->InvertRect(DeviceRect(area));
}

void Canvas::Text(Point corner, std::string_view text) {
    const Font font = DeviceFont();
    const Point start = ToDevice(corner);
    // The background is painted first, or it would cover the text.
    if (m_textBackground) {
        const int width = m_device->TextWidth(text, font);
        const int height = m_device->Metrics(font).height;
        const double cos = std::cos(font.angle);
        const double sin = std::sin(font.angle);
        // The box turns with the text about its start, with y counting downwards. At a quarter
        // turn, text 40 wide and 12 high gives along = (0, -40) and down = (12, 0).
        const Point along{Nearest(width * cos), Nearest(-width * sin)};
        const Point down{Nearest(height * sin), Nearest(height * cos)};
        m_device->FillPolygon(std::array{start, start + along, start + along + down, start + down},
                              *m_textBackground);
    }
    m_device->DrawText(start, text, font, m_textColor);
}

Size Canvas::TextExtent(std::string_view text) const {
    return {ToUnits(m_device->TextWidth(text, DeviceFont())), Metrics().height};
}

FontMetrics Canvas::Metrics() const {
    // Text is measured at the size it is drawn and only then converted, so the result includes the
    // rounding of the font height.
    const FontMetrics pixels = m_device->Metrics(DeviceFont());
    return {ToUnits(pixels.height), ToUnits(pixels.ascent), ToUnits(pixels.averageWidth)};
}

void Canvas::Blit(const PictureView& picture, const Rect& target, std::optional<Color> key) {
    if (const Rect area = DeviceRect(target); !picture.IsEmpty() && !area.IsEmpty())
        m_device->DrawPicture(picture, area, key);
}

double Canvas::PixelsPerUnit() const {
    return m_mapping == Mapping::Paper ? DotsPerInch() / kPaperUnitsPerInch : 1.0;
}

int Canvas::ToPixels(int length) const {
    return Nearest(length * PixelsPerUnit());
}

int Canvas::ToUnits(int pixels) const {
    return Nearest(pixels / PixelsPerUnit());
}

Rect Canvas::DeviceRect(const Rect& rect) const {
    // Corners are mapped, not sizes, so boxes that share an edge in units share it in pixels too.
    // At 150 dots per inch 0..1 and 1..2 become 0..2 and 2..3, without a gap. Normalizing is
    // needed because Paper swaps top and bottom.
    const Point first = ToDevice(rect.TopLeft());
    const Point second = ToDevice(rect.BottomRight());
    return Rect{first.x, first.y, second.x, second.y}.Normalized();
}

std::vector<Point> Canvas::DevicePoints(std::span<const Point> points) const {
    std::vector<Point> mapped(points.size());
    std::ranges::transform(points, mapped.begin(), [this](Point point) { return ToDevice(point); });
    return mapped;
}

Font Canvas::DeviceFont() const {
    Font font = m_font;
    // Height 0 stands for ten points, which is 13 pixels at 96 dots per inch. Other heights count
    // without their sign and never shrink below one pixel.
    font.height = font.height == 0 ? Nearest(kOrdinaryTextInches * DotsPerInch())
                                   : std::max(1, std::abs(ToPixels(font.height)));
    return font;
}

void Canvas::Stroke(std::span<const Point> devicePoints) {
    // A pen whose width rounds to 0 still draws a line one pixel wide. Fewer than two points draw
    // nothing.
    if (m_pen && devicePoints.size() > 1)
        m_device->StrokePolyline(devicePoints,
                                 {m_pen->color, std::max(1, ToPixels(m_pen->width)), m_pen->style});
}

// Takes the outline by value because it appends to it; the outline must not be empty.
void Canvas::PaintShape(std::vector<Point> deviceOutline) {
    if (m_brush)
        m_device->FillPolygon(deviceOutline, m_brush->color);
    // The fill needs no closing point, but the pen does. Stroking last keeps the border on top of
    // the fill.
    deviceOutline.push_back(deviceOutline.front());
    Stroke(deviceOutline);
}

}  // namespace kep
