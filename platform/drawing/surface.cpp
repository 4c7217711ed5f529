/*
 * Keeps a picture as 32-bit pixels and paints on it: thin lines, boxes and single pixels with its
 * own loops, wide lines, polygons and text through cairo. Pixels, lines, polygons and boxes go
 * through Take, which inside an open figure can hold back shapes that repeat the last figure;
 * other drawing goes through Change, which ends such a repetition. Held shapes must reach the
 * pixels before anything else is painted, which is what DrawHeld is for. One mutex guards pixels,
 * size and figure state: the painting helpers expect it to be held, and the change listener is
 * called after its release.
 */
#include "platform/drawing/surface.h"

#include "platform/drawing/cairo_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace kep {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// Alpha is set to full, so a packed pixel is never 0. Red 0x12, green 0x34 and blue 0x56 give
// 0xFF123456.
constexpr std::uint32_t Packed(Color color) {
    return kOpaque | std::uint32_t{color.red} << 16 | std::uint32_t{color.green} << 8 | color.blue;
}

/// The source pixel under the middle of a target pixel.
int SourceIndex(int target, int targetLength, int sourceLength) {
    // Doubling both sides keeps the pixel's middle, target + 1/2, a whole number. Stretching 2
    // source pixels over 4 picks 0, 0, 1, 1; shrinking 4 to 2 picks 1 and 3.
    return static_cast<int>((2 * std::int64_t{target} + 1) * sourceLength /
                            (2 * std::int64_t{targetLength}));
}

/// A line as one pixel for each step along its longer axis.
class ThinLine {
public:
    // Widened before subtracting, as the distance between two int coordinates may not fit in an
    // int.
    ThinLine(Point from, Point to)
        : m_from(from), m_dx(std::int64_t{to.x} - from.x), m_dy(std::int64_t{to.y} - from.y) {}

    // The end point is not counted, because the next segment of a polyline starts there: (0, 0) to
    // (3, 0) has steps 0, 1 and 2.
    std::int64_t Steps() const { return std::max(std::abs(m_dx), std::abs(m_dy)); }

    Point At(std::int64_t step) const {
        // Most steps of a traced curve are lines of a single step.
        if (step == 0)
            return m_from;
        // Step 0 has returned by now, which also spares a line of no length from dividing 0 by 0.
        const double share = static_cast<double>(step) / static_cast<double>(Steps());
        return {static_cast<int>(m_from.x + std::llround(share * static_cast<double>(m_dx))),
                static_cast<int>(m_from.y + std::llround(share * static_cast<double>(m_dy)))};
    }

    /// `At` of each step from `first` to before `end`, for `visit`. Where the line is short enough
    /// that the rounding of `At` never strays across a half, whole numbers give the same pixels
    /// without dividing; only a step that lies exactly halfway between two is left to `At`.
    template <class Visit>
    void Walk(std::int64_t first, std::int64_t end, Visit visit) const {
        constexpr std::int64_t kExactBelow = std::int64_t{1} << 24;
        const std::int64_t steps = Steps();
        // With a range from StepsWithin, a line of no length leaves here too, before the divisions
        // by steps.
        if (first >= end)
            return;
        if (steps >= kExactBelow) {
            for (std::int64_t step = first; step < end; ++step)
                visit(step, At(step));
            return;
        }
        const bool flat = std::abs(m_dx) >= std::abs(m_dy);
        const std::int64_t major = flat ? m_dx : m_dy;
        const std::int64_t minor = flat ? m_dy : m_dx;
        const std::int64_t rise = std::abs(minor);
        // The offset across the line is step * rise / steps, kept as a whole part and a remainder.
        // From (0, 0) to (5, 2) the remainders run 0, 2, 4, 1, 3 and the whole parts 0, 0, 0, 1,
        // 1; rounding up where twice the remainder exceeds 5 gives y = 0, 0, 1, 1, 2.
        std::int64_t whole = first * rise / steps;
        std::int64_t rest = first * rise % steps;
        for (std::int64_t step = first; step < end; ++step) {
            // At an exact half the floating-point product may land on either side of it, so At
            // itself has to decide.
            if (2 * rest == steps) {
                visit(step, At(step));
            } else {
                const std::int64_t across = whole + (2 * rest > steps ? 1 : 0);
                const std::int64_t along = major > 0 ? step : -step;
                const std::int64_t aside = minor > 0 ? across : -across;
                visit(step, flat ? Point{static_cast<int>(m_from.x + along),
                                         static_cast<int>(m_from.y + aside)}
                                 : Point{static_cast<int>(m_from.x + aside),
                                         static_cast<int>(m_from.y + along)});
            }
            rest += rise;
            // rise is at most steps, so one subtraction brings the remainder back below steps.
            if (rest >= steps) {
                rest -= steps;
                ++whole;
            }
        }
    }

    /// Only these steps can fall on the surface, however long the line is.
    std::pair<std::int64_t, std::int64_t> StepsWithin(Size size) const {
        // Clips along the longer axis, where each step moves one pixel. On a width of 10, a line
        // going right from x = -5 enters at step 5, and one going left from x = 12 enters at step
        // 3, on x = 9. A line that misses the surface can give first >= end. The shorter axis is
        // left for the caller to check.
        const bool flat = std::abs(m_dx) >= std::abs(m_dy);
        const std::int64_t start = flat ? m_from.x : m_from.y;
        const std::int64_t length = flat ? size.width : size.height;
        const std::int64_t first = (flat ? m_dx : m_dy) > 0 ? -start : start - length + 1;
        return {std::max<std::int64_t>(first, 0), std::min(first + length, Steps())};
    }

private:
    Point m_from;
    std::int64_t m_dx;
    std::int64_t m_dy;
};

// Repeats compares points as raw bytes, which needs a Point without padding whose equal values
// have equal bytes.
static_assert(std::has_unique_object_representations_v<Point>);

// Whether a kept shape would paint the same as these arguments. Empty lists are settled before
// memcmp, as their data pointers may be null.
bool Repeats(const auto& shape, auto kind, std::span<const Point> points, const Rect& box,
             const Pen& pen) {
    return shape.kind == kind && shape.points.size() == points.size() && shape.box == box &&
           shape.pen == pen &&
           (points.empty() ||
            std::memcmp(shape.points.data(), points.data(), points.size_bytes()) == 0);
}

}  // namespace

Surface::Surface(Size size, Color fill) {
    Resize(size, fill);
}

Surface::Surface(const PictureView& picture) : Surface(picture.size) {
    DrawPicture(picture, Rect::Of(picture.size), std::nullopt);
}

// For drawing that cannot be held back as a repetition. Held shapes are painted first to keep the
// order of drawing, and a figure that is open meanwhile cannot stand as the last one.
template <class Drawing>
void Surface::Change(Drawing drawing) {
    {
        const std::scoped_lock lock{m_mutex};
        DrawHeld();
        m_figureStands = false;
        // Inside the open figure, or another thread's drawing in the middle of it.
        if (m_figureOpen)
            m_opaque = false;
        drawing();
    }
    // Called without the lock, so the listener may read the surface.
    if (m_onChange)
        m_onChange();
}

// False if a figure is already open on any thread; the Figure then holds no surface, and its end
// closes nothing. Shapes can be held only if the last figure still stands.
bool Surface::OpenFigure() {
    const std::scoped_lock lock{m_mutex};
    if (m_figureOpen)
        return false;
    m_figureOpen = true;
    m_figureThread = std::this_thread::get_id();
    m_drawing.clear();
    m_held = 0;
    m_repeating = m_figureStands;
    m_opaque = true;
    return true;
}

void Surface::CloseFigure() {
    bool drawn = false;
    {
        const std::scoped_lock lock{m_mutex};
        m_figureOpen = false;
        m_figureStands = m_opaque;
        // The whole of the last figure repeats it and leaves it as it stands; a part of it is
        // drawn after all.
        if (m_repeating && m_held == m_figure.size()) {
            m_repeating = false;
            m_held = 0;
            return;
        }
        // Shapes painted during the figure have already told the listener, so this call is for
        // held ones painted now. If the last figure was A, B, C and this one ends after A, B,
        // those two are painted and become the last figure.
        drawn = m_held > 0;
        DrawHeld();
        m_figure = m_opaque ? std::move(m_drawing) : std::vector<Shape>{};
        m_drawing.clear();
    }
    if (drawn && m_onChange)
        m_onChange();
}

// Needs m_mutex, as another thread may be opening or closing a figure.
bool Surface::InOwnFigure() const {
    return m_figureOpen && m_figureThread == std::this_thread::get_id();
}

void Surface::ForgetFigure() {
    bool drawn = false;
    {
        const std::scoped_lock lock{m_mutex};
        drawn = m_held > 0;
        // Held shapes rely on the last figure's pixels, which are about to be covered, so they are
        // painted now.
        DrawHeld();
        m_figureStands = false;
    }
    if (drawn && m_onChange)
        m_onChange();
}

// In the thread's own figure, a shape equal to the next one of the last figure is counted in
// m_held and not painted. If the last figure was A, B, C and this one brings A, B, D, two are held
// until D has all three painted, and nothing more is held in that figure. Any other shape drawn
// outside it is painted at once, and the last figure no longer stands.
void Surface::Take(Shape::Kind kind, std::span<const Point> points, const Rect& box,
                   const Pen& pen) {
    bool drawn = true;
    {
        const std::scoped_lock lock{m_mutex};
        if (!InOwnFigure()) {
            DrawHeld();
            m_figureStands = false;
            if (m_figureOpen)
                m_opaque = false;
            Paint(kind, points, box, pen);
        } else {
            if (m_repeating && m_held < m_figure.size() &&
                Repeats(m_figure[m_held], kind, points, box, pen)) {
                ++m_held;
                drawn = false;
            } else {
                DrawHeld();
                Paint(kind, points, box, pen);
                // The points are copied because the span belongs to the caller, while the shape is
                // kept for comparison with the next figure.
                if (m_opaque)
                    m_drawing.push_back({kind, {points.begin(), points.end()}, box, pen});
            }
        }
    }
    if (drawn && m_onChange)
        m_onChange();
}

// The held shapes are the last figure's first ones, and the open figure's too.
void Surface::DrawHeld() {
    const auto held = std::span{m_figure}.first(m_held);
    for (const Shape& shape : held)
        Paint(shape.kind, shape.points, shape.box, shape.pen);
    // Holding ends with the first painted shape, so the held ones come before whatever else the
    // figure records.
    if (m_opaque && !held.empty())
        m_drawing.insert(m_drawing.begin(), held.begin(), held.end());
    m_held = 0;
    // Cleared even if nothing was held: once a differing shape is painted, a later equal one may
    // have to cover it and cannot be skipped.
    m_repeating = false;
}

void Surface::Paint(Shape::Kind kind, std::span<const Point> points, const Rect& box,
                    const Pen& pen) {
    switch (kind) {
    case Shape::Kind::Pixels:
        for (const Point point : points)
            Plot(point, pen.color);
        return;
    case Shape::Kind::Line:
        pen.width > 1 ? Painter().Stroke(points, pen) : StrokeThin(points, pen);
        return;
    case Shape::Kind::Polygon: Painter().Fill(points, pen.color); return;
    case Shape::Kind::Box: {
        // Clipped first, since Row and subspan do not check their ranges.
        const Rect visible = box.Intersected(Rect::Of(m_size));
        for (int y = visible.top; y < visible.bottom; ++y)
            std::ranges::fill(Row(y).subspan(visible.left, visible.Width()), Packed(pen.color));
        return;
    }
    }
}

void Surface::Resize(Size size, Color fill) {
    if (!Picture::IsValidSize(size))
        size = {};
    // GetSize locks and releases the mutex before Change locks it; calling it inside the drawing
    // would lock it twice.
    if (size == GetSize())
        return;
    Change([&] {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width * size.height),
                                          Packed(fill));
        // Row still counts by the old width, so the shared rows are copied before m_pixels and
        // m_size change. From 4 x 3 to 6 x 2, the kept part is 4 x 2 and its row 1 lands at index
        // 6.
        const Rect kept = Rect::Of(size).Intersected(Rect::Of(m_size));
        for (int y = 0; y < kept.bottom; ++y)
            std::copy_n(Row(y).begin(), kept.right, pixels.begin() + y * size.width);
        m_pixels = std::move(pixels);
        m_size = size;
    });
}

void Surface::Clear(Color color) {
    Change([&] { std::ranges::fill(m_pixels, Packed(color)); });
}

Color Surface::GetPixel(Point point) const {
    const std::scoped_lock lock{m_mutex};
    return View().ColorAt(point.x, point.y);
}

Picture Surface::ToPicture() const {
    const std::scoped_lock lock{m_mutex};
    return {View(), 24};
}

// The mutex is held while `reader` runs and is not recursive, so even GetSize must not be called
// on this surface from within.
void Surface::Read(const std::function<void(const PictureView&)>& reader) const {
    const std::scoped_lock lock{m_mutex};
    reader(View());
}

void Surface::OnChange(std::function<void()> listener) {
    m_onChange = std::move(listener);
}

Size Surface::GetSize() const {
    const std::scoped_lock lock{m_mutex};
    return m_size;
}

// This and the next three paint opaque colours, whatever lies beneath, so Take may skip a
// repetition of them.
void Surface::SetPixels(std::span<const Point> points, Color color) {
    Take(Shape::Kind::Pixels, points, {}, Pen{color});
}

void Surface::StrokePolyline(std::span<const Point> points, const Pen& pen) {
    Take(Shape::Kind::Line, points, {}, pen);
}

void Surface::FillPolygon(std::span<const Point> corners, Color color) {
    Take(Shape::Kind::Polygon, corners, {}, Pen{color});
}

void Surface::FillRect(const Rect& area, Color color) {
    Take(Shape::Kind::Box, {}, area, Pen{color});
}

void Surface::InvertRect(const Rect& area) {
    Change([&] {
        const Rect visible = area.Intersected(Rect::Of(m_size));
        for (int y = visible.top; y < visible.bottom; ++y) {
            // Flips the colour bits and keeps alpha: 0xFF102030 becomes 0xFFEFDFCF, and a second
            // inversion restores it.
            for (std::uint32_t& pixel : Row(y).subspan(visible.left, visible.Width()))
                pixel ^= ~kOpaque;
        }
    });
}

void Surface::DrawPicture(const PictureView& picture, const Rect& target,
                          std::optional<Color> key) {
    if (picture.IsEmpty())
        return;
    const std::uint32_t skipped = key ? Packed(*key) : 0;  // no pixel is 0: all are opaque
    Change([&] {
        const Rect visible = target.Intersected(Rect::Of(m_size));
        // The source column of each visible x is worked out once for all rows. Positions count
        // from target.left and not from the clipped edge, so a target at x = -3 starts with its
        // fourth pixel.
        std::vector<int> columns;
        for (int x = visible.left; x < visible.right; ++x)
            columns.push_back(SourceIndex(x - target.left, target.Width(), picture.size.width));
        for (int y = visible.top; y < visible.bottom; ++y) {
            const int row = SourceIndex(y - target.top, target.Height(), picture.size.height);
            std::uint32_t* out = &Row(y)[visible.left];
            for (const int column : columns) {
                if (const std::uint32_t pixel = Packed(picture.ColorAt(column, row));
                    pixel != skipped)
                    *out = pixel;
                ++out;
            }
        }
    });
}

void Surface::DrawText(Point corner, std::string_view text, const Font& font, Color color) {
    Change([&] { Painter().Text(corner, text, font, color); });
}

int Surface::TextWidth(std::string_view text, const Font& font) const {
    return CairoPainter::TextWidth(text, font);
}

FontMetrics Surface::Metrics(const Font& font) const {
    return CairoPainter::Metrics(font);
}

// Needs a `y` on the surface; callers clip first.
std::span<std::uint32_t> Surface::Row(int y) {
    return std::span{m_pixels}.subspan(y * m_size.width, m_size.width);
}

void Surface::Plot(Point point, Color color) {
    if (Rect::Of(m_size).Contains(point))
        Row(point.y)[point.x] = Packed(color);
}

// Every pixel of a solid line takes the one colour, so the steps are plotted in any order: a line
// along an axis by its row or column, clipped once.
void Surface::StrokeSolid(std::span<const Point> points, Color color) {
    const std::uint32_t packed = Packed(color);
    const auto width = static_cast<std::uint32_t>(m_size.width);
    const auto height = static_cast<std::uint32_t>(m_size.height);
    std::uint32_t* pixels = m_pixels.data();
    const auto plot = [&](Point point) {
        // As unsigned numbers, negative coordinates become huge (-1 is 4294967295), so one
        // comparison checks both edges.
        if (static_cast<std::uint32_t>(point.x) < width &&
            static_cast<std::uint32_t>(point.y) < height)
            pixels[static_cast<std::size_t>(point.y) * width + point.x] = packed;
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point from = points[i - 1];
        const Point to = points[i];
        const std::int64_t dx = std::int64_t{to.x} - from.x;
        const std::int64_t dy = std::int64_t{to.y} - from.y;
        // Within one pixel either way: -1, 0 or 1 each.
        if (static_cast<std::uint64_t>(dx + 1) <= 2 && static_cast<std::uint64_t>(dy + 1) <= 2) {
            // Equal points paint nothing. Otherwise only the start is painted, as the end belongs
            // to the next segment; the last point of an open polyline stays unpainted.
            if ((dx | dy) != 0)
                plot(from);
            continue;
        }
        const ThinLine line{from, to};
        const auto [first, end] = line.StepsWithin(m_size);
        if (dx != 0 && dy != 0) {
            // StepsWithin has clipped one axis only, so `plot` still checks each pixel.
            line.Walk(first, end, [&](std::int64_t, Point point) { plot(point); });
            continue;
        }
        // The steps that fall on the surface are those of the line's row or column within it.
        const bool flat = dy == 0;
        const std::int64_t across = flat ? from.y : from.x;
        if (across < 0 || across >= (flat ? height : width))
            continue;
        const std::int64_t along = flat ? from.x : from.y;
        const std::int64_t way = (flat ? dx : dy) > 0 ? 1 : -1;
        const std::int64_t stride = way * (flat ? 1 : width);
        // On a width of 100, the line from (-5, 2) to (200, 2) has steps 5 to 104 on the surface.
        // The index starts at 2 * 100 - 5 = 195, moves on by 5, and fills 200 to 299, which is row
        // 2. It is signed because it may start outside the pixels.
        std::int64_t index = flat ? across * width + along : along * width + across;
        index += first * stride;
        for (std::int64_t step = first; step < end; ++step, index += stride)
            pixels[index] = packed;
    }
}

void Surface::StrokeThin(std::span<const Point> points, const Pen& pen) {
    if (pen.style == PenStyle::Solid)
        return StrokeSolid(points, pen.color);
    const Dashes dashes = DashesOf(pen.style);
    const auto isOn = [&](std::int64_t travelled) {
        // Without a gap every pixel is on. With 4 on and 2 off, 10 steps travelled give 10 % 6 =
        // 4, the first pixel of a gap.
        return dashes.off == 0 || travelled % (dashes.on + dashes.off) < dashes.on;
    };
    const Rect bounds = Rect::Of(m_size);
    const std::uint32_t packed = Packed(pen.color);
    const auto plot = [&](Point point) {
        if (bounds.Contains(point))
            m_pixels[static_cast<std::size_t>(point.y) * m_size.width + point.x] = packed;
    };
    // Counts over the whole polyline, so that dashes run on around its corners.
    std::int64_t travelled = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point from = points[i - 1];
        const Point to = points[i];
        // A traced curve is mostly steps to a neighbouring pixel: one step, on its start.
        if (std::abs(std::int64_t{to.x} - from.x) <= 1 &&
            std::abs(std::int64_t{to.y} - from.y) <= 1) {
            // The count also rises in a gap, but a repeated point does not move the pattern on.
            if (from != to && isOn(travelled++))
                plot(from);
            continue;
        }
        const ThinLine line{from, to};
        const auto [first, end] = line.StepsWithin(m_size);
        line.Walk(first, end, [&](std::int64_t step, Point point) {
            if (isOn(travelled + step))
                plot(point);
        });
        // Steps off the surface count too, so clipping does not shift the dashes.
        travelled += line.Steps();
    }
}

// Wraps the pixels without copying, so the painter is for use under the lock and before m_pixels
// is replaced. Cairo expects colours premultiplied by alpha, which changes nothing at full alpha.
CairoPainter Surface::Painter() {
    const CairoSurface pixels{
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_pixels.data()),
                                            CAIRO_FORMAT_ARGB32, m_size.width, m_size.height,
                                            4 * m_size.width),
        cairo_surface_destroy};
    return CairoPainter{pixels.get()};
}

// Points into m_pixels, so it holds good only while the lock is held.
PictureView Surface::View() const {
    return {reinterpret_cast<const std::uint8_t*>(m_pixels.data()), 4 * m_size.width, m_size, 32};
}

}  // namespace kep
