/*
 * Draws shapes, markers and text into images and shows images in a window. Most drawing exports
 * pass a lambda to a helper that makes a Painter: it takes up the image's pixels, draws on a
 * canvas with y pointing down, and copies the result back when it is destroyed. Line, fill color,
 * font and marker size are kept with the image, so the setters affect later calls and not what is
 * already drawn. Display needs no Painter, as it sends a view of the pixels straight to the
 * window.
 */
#include "grx/api/drawing.h"

#include <cmath>
#include <cstring>

#include "grx/core/numerics.h"
#include "grx/imaging/painter.h"
#include "platform/drawing/view_window.h"
#include "platform/text/code_page.h"

namespace kep::grx {
namespace {

Color ToCanvas(GRX_COLOR color) {
    return {color.red, color.green, color.blue};
}

// The face name may fill its array without a terminator, hence strnlen. Weights reduce to bold or
// not: 400 is plain, 700 bold. The escapement is in tenths of a degree, so 900 means 90 degrees,
// about 1.571 radians.
Font ToCanvas(const GRX_FONT& font) {
    constexpr int kSemiBold = 600;
    return {.family = {font.faceName, strnlen(font.faceName, sizeof font.faceName)},
            .height = std::abs(Bounded(font.height)),
            .bold = font.weight >= kSemiBold,
            .italic = font.italic != 0,
            .underline = font.underline != 0,
            .strikeOut = font.strikeOut != 0,
            .angle = font.escapement / 10.0 * kRadiansPerDegree};
}

void DrawText(GRX_IMAGE& image, int x, int y, const std::string& text) {
    Painter painter{image};
    // Must come before the measuring below, since extent and metrics depend on the font.
    painter->SetFont(ToCanvas(image.text.font));
    painter->SetTextColor(ToCanvas(image.text.color));
    const Size size = painter->TextExtent(text);
    // The mask serves right alignment too, so its bits must include those of GRX_ALIGN_RIGHT. The
    // masked value is compared as a whole, because a test for a common bit could not tell the two
    // apart. The same holds for baseline and bottom.
    const int across = image.text.alignment & GRX_ALIGN_CENTER;
    const int down = image.text.alignment & GRX_ALIGN_BASELINE;
    // The point of the text's box that falls on the caller's position. For a text of 80 by 20,
    // centered and at the bottom, it is (40, 20), so the box starts 40 to the left and 20 above.
    const Point anchor{across == GRX_ALIGN_CENTER  ? size.width / 2
                       : across == GRX_ALIGN_RIGHT ? size.width
                                                   : 0,
                       down == GRX_ALIGN_BASELINE ? painter->Metrics().ascent
                       : down == GRX_ALIGN_BOTTOM ? size.height
                                                  : 0};
    painter->Text(painter.AtCallers(x, y) - anchor, text);
}

struct Arrow {
    Arrow(Point tipAt, Point tailAt)
        : tip{tipAt}, tail{tailAt}, length{std::hypot(tail.x - tip.x, tail.y - tip.y)} {}

    /// A back corner of the head, on side 1 or -1.
    Point Barb(int side) const {
        // Looks from the tip back to the tail and turns 0.35 radians, about 20 degrees, to one
        // side. With the tip at (0, 0) and the tail at (100, 0), the corners are about (28, 10)
        // and (28, -10). For an arrow without length both fall on the tip.
        const double angle = std::atan2(tail.y - tip.y, tail.x - tip.x) + side * 0.35;
        return {Truncate(tip.x + 0.3 * length * std::cos(angle)),
                Truncate(tip.y + 0.3 * length * std::sin(angle))};
    }

    Point tip;
    Point tail;
    // Declared after the two points because members are initialized in this order and the length
    // is computed from them.
    double length;
};

template <class Drawing>
int Draw(GRX_IMAGE* image, Drawing&& drawing) {
    return Run([&] {
        // Lives inside Run's lambda, so the pixels are back in the image before the export
        // returns.
        Painter painter{Image(image)};
        drawing(painter);
    });
}

template <class Drawing>
int DrawArrow(GRX_IMAGE* image, Point tip, Point tail, Drawing&& drawing) {
    // Both ends are converted before the Arrow is made, so the head is computed in the canvas's
    // coordinates, like the lines drawn with it.
    return Draw(image, [&](Painter& p) {
        drawing(p, Arrow{p.AtCallers(tip.x, tip.y), p.AtCallers(tail.x, tail.y)});
    });
}

/// Shows `part` of the image, counted from its top left, at `corner`; by default at its own size.
int Display(GRX_WINDOW window, GRX_IMAGE* image, Point corner, const Rect& part,
            bool stretched = false) {
    return Run([&] {
        PictureView view = View(Image(image));
        const Size whole = view.size;
        // A part that reaches beyond the image is cut, which is why GRX_DisplayImage can ask for
        // the largest possible rectangle.
        const Rect shown = part.Intersected(Rect::Of(whole));
        // Narrows the view without copying pixels: it starts at the part's corner and gets the
        // part's size, while the distance between rows stays that of the image.
        view.topRow = view.Address(shown.left, shown.top);
        view.size = shown.GetSize();
        // Stretching spreads the part over the size of the whole image: 50 by 40 pixels of an
        // image of 200 by 100 are shown as 200 by 100.
        Canvas{Deref(static_cast<ViewWindow*>(window)).Client()}.Blit(
            view, Rect::At(corner, stretched ? whole : view.size));
    });
}

}  // namespace

// Takes pen and brush from the image's settings. The font is left to DrawText, the one function
// here that needs it.
Painter::Painter(GRX_IMAGE& image) : m_image{image}, m_surface{View(image)} {
    SetPenWidth(image.line.width);
    m_canvas.SetBrush(Brush{ToCanvas(image.fillColor)});
}

// Without this, nothing drawn reaches the image. It overwrites every pixel, so a change made to
// the image directly while a Painter exists is lost, and of two Painters on one image the last
// destroyed wins.
Painter::~Painter() {
    m_surface.Read([this](const PictureView& drawn) {
        ForEachPixel(m_image, [&](Pixel& pixel, int x, int y) {
            std::memcpy(&pixel, drawn.Address(x, m_image.height - 1 - y), sizeof pixel);
        });
    });
}

// For the image's own coordinates, with y from the bottom: in an image 100 high, y = 0 becomes
// canvas row 99. Positions from a caller go through AtCallers instead.
Point Painter::At(double x, double y) const {
    return {Bounded(x), m_image.height - 1 - Bounded(y)};
}

void Painter::SetPenWidth(int width) {
    enum { kDash = 1, kDot = 2, kDashDot = 3, kDashDotDot = 4, kInvisible = 5 };
    // A width of 0 or less draws as 1.
    Pen pen{ToCanvas(m_image.line.color), std::max(Bounded(width), 1)};
    // The style is whatever number the caller stored. The three dashed forms share one pen style,
    // an unknown number keeps the pen's default, and the invisible one leaves the canvas without a
    // pen.
    switch (m_image.line.style) {
    case kInvisible: return m_canvas.SetPen(std::nullopt);
    case kDot: pen.style = PenStyle::Dotted; break;
    case kDash:
    case kDashDot:
    case kDashDotDot: pen.style = PenStyle::Dashed; break;
    default: break;
    }
    m_canvas.SetPen(pen);
}

// Polyline leaves the figure open, so a line from the last corner to the first closes it. Needs at
// least one corner.
void Painter::Outline(std::initializer_list<Point> corners) {
    m_canvas.Polyline(corners);
    m_canvas.Line(*std::rbegin(corners), *corners.begin());
}

void Painter::Rectangle(const GRX_ROI& area) {
    Outline({At(area.left, area.top), At(area.right, area.top), At(area.right, area.bottom),
             At(area.left, area.bottom)});
}

void Painter::Ellipse(Point centre, int halfWidth, int halfHeight) {
    // An arc that ends where it starts goes all the way round, and unlike the canvas's Ellipse it
    // leaves the inside unfilled. The point lies off the centre because it has to give a
    // direction.
    const Point start = centre + Point{1, 0};
    m_canvas.Arc(Rect::Around(centre, Bounded(halfWidth), Bounded(halfHeight)), start, start);
}

void Painter::PlusMarker(Point centre) {
    // The size is that of one arm: 5 reaches from 5 left of the centre to 5 right of it.
    const int arm = Bounded(m_image.plusMarkerSize);
    m_canvas.Line(centre - Point{arm, 0}, centre + Point{arm, 0});
    m_canvas.Line(centre - Point{0, arm}, centre + Point{0, arm});
}

}  // namespace kep::grx

using namespace kep;
using namespace kep::grx;

int GRX_DisplayImage(GRX_WINDOW window, GRX_IMAGE* image, int x, int y) {
    return Display(window, image, {x, y}, Rect::Of({Picture::kMaxSide, Picture::kMaxSide}));
}

int GRX_DisplayImagePortion(GRX_WINDOW window, GRX_IMAGE* image, int x, int y, int sourceX,
                            int sourceY, int width, int height) {
    return Display(
        window, image, {x, y},
        Rect::At({Bounded(sourceX), Bounded(sourceY)}, {Bounded(width), Bounded(height)}));
}

int GRX_DisplayStretchedImage(GRX_WINDOW window, GRX_IMAGE* image, int x, int y, int sourceWidth,
                              int sourceHeight) {
    return Display(window, image, {x, y}, Rect::Of({sourceWidth, sourceHeight}), true);
}

int GRX_DrawLine(GRX_IMAGE* image, int x1, int y1, int x2, int y2) {
    return Draw(image, [&](Painter& p) { p->Line(p.AtCallers(x1, y1), p.AtCallers(x2, y2)); });
}

int GRX_DrawRectangle(GRX_IMAGE* image, int x1, int y1, int x2, int y2) {
    return Draw(image, [&](Painter& p) {
        // Rectangle expects the image's rows and turns them over itself, so the caller's are
        // converted first.
        p.Rectangle({x1, ConvertY(*image, y1), x2, ConvertY(*image, y2)});
    });
}

int GRX_DrawFilledRectangle(GRX_IMAGE* image, int x1, int y1, int x2, int y2) {
    return Draw(image, [&](Painter& p) {
        p.Filled(
            {p.AtCallers(x1, y1), p.AtCallers(x2, y1), p.AtCallers(x2, y2), p.AtCallers(x1, y2)});
    });
}

int GRX_DrawCircle(GRX_IMAGE* image, int x, int y, int radius) {
    return Draw(image, [&](Painter& p) { p.Ellipse(p.AtCallers(x, y), radius, radius); });
}

int GRX_DrawFilledCircle(GRX_IMAGE* image, int x, int y, int radius) {
    // Doubled because the ellipse takes full widths and halves them again; limited first, so that
    // doubling a huge radius does not overflow.
    return GRX_DrawFilledEllipse(image, x, y, 2 * Bounded(radius), 2 * Bounded(radius));
}

int GRX_DrawEllipse(GRX_IMAGE* image, int x, int y, int width, int height) {
    // The halves are whole numbers, so widths of 6 and 7 draw the same ellipse.
    return Draw(image, [&](Painter& p) { p.Ellipse(p.AtCallers(x, y), width / 2, height / 2); });
}

int GRX_DrawFilledEllipse(GRX_IMAGE* image, int x, int y, int width, int height) {
    return Draw(image, [&](Painter& p) {
        p->Ellipse(Rect::Around(p.AtCallers(x, y), Bounded(width / 2), Bounded(height / 2)));
    });
}

int GRX_DrawTriangle(GRX_IMAGE* image, int x1, int y1, int x2, int y2, int x3, int y3) {
    return Draw(image, [&](Painter& p) {
        p.Outline({p.AtCallers(x1, y1), p.AtCallers(x2, y2), p.AtCallers(x3, y3)});
    });
}

int GRX_DrawFilledTriangle(GRX_IMAGE* image, int x1, int y1, int x2, int y2, int x3, int y3) {
    return Draw(image, [&](Painter& p) {
        p.Filled({p.AtCallers(x1, y1), p.AtCallers(x2, y2), p.AtCallers(x3, y3)});
    });
}

int GRX_DrawArc(GRX_IMAGE* image, int x, int y, float radius, float startDegrees,
                float endDegrees) {
    return Draw(image, [&](Painter& p) {
        const Point centre = p.AtCallers(x, y);
        const auto ray = [&](float degrees) {
            // Arc takes points for its directions. A point this far out keeps the angle nearly
            // exact although its coordinates are whole numbers.
            constexpr double kLength = 10000;
            // The sine is negated below because the canvas's y points down, so angles run
            // counterclockwise and 90 degrees is straight up.
            const double angle = degrees * kRadiansPerDegree;
            return centre +
                   Point{Truncate(kLength * std::cos(angle)), Truncate(-kLength * std::sin(angle))};
        };
        // Equal angles draw nothing; passed on, they would give the full circle that Ellipse
        // relies on. From 0 to 360 still reaches Arc, as the numbers differ.
        if (startDegrees != endDegrees)
            p->Arc(Rect::Around(centre, Bounded(radius), Bounded(radius)), ray(startDegrees),
                   ray(endDegrees));
    });
}

int GRX_DrawArrow(GRX_IMAGE* image, int tipX, int tipY, int tailX, int tailY) {
    return DrawArrow(image, {tipX, tipY}, {tailX, tailY}, [](Painter& p, const Arrow& arrow) {
        p->Line(arrow.tip, arrow.tail);
        p.Filled({arrow.tip, arrow.Barb(1), arrow.Barb(-1)});
    });
}

int GRX_DrawLineArrow(GRX_IMAGE* image, int tipX, int tipY, int tailX, int tailY) {
    return DrawArrow(image, {tipX, tipY}, {tailX, tailY}, [](Painter& p, const Arrow& arrow) {
        for (const Point end : {arrow.Barb(1), arrow.Barb(-1), arrow.tail})
            p->Line(arrow.tip, end);
    });
}

int GRX_DrawAutoArrow(GRX_IMAGE* image, int tipX, int tipY, int tailX, int tailY) {
    return DrawArrow(image, {tipX, tipY}, {tailX, tailY}, [](Painter& p, const Arrow& arrow) {
        // A third of this sum is the middle of the head. The shaft starts there and not at the
        // tip, where a wide pen would blunt the point.
        const Point corners = arrow.tip + arrow.Barb(1) + arrow.Barb(-1);
        // The shaft grows with the arrow: a length of 100 gives a width of 10, and one below 10
        // gives 0, which SetPenWidth raises to 1. The image's stored width is neither used nor
        // changed.
        p.SetPenWidth(Truncate(arrow.length / 10));
        p->Line({corners.x / 3, corners.y / 3}, arrow.tail);
        p.Filled({arrow.tip, arrow.Barb(1), arrow.Barb(-1)});
    });
}

int GRX_DrawCenteredCrossHair(GRX_IMAGE* image) {
    return Draw(image, [&](Painter& p) {
        // These are canvas coordinates already, so nothing is converted. A width of 101 puts the
        // line on column 50, the exact middle.
        p->Line({image->width / 2, 0}, {image->width / 2, image->height - 1});
        p->Line({0, image->height / 2}, {image->width - 1, image->height / 2});
    });
}

int GRX_DrawPlusMarker(GRX_IMAGE* image, int x, int y) {
    return Draw(image, [&](Painter& p) { p.PlusMarker(p.AtCallers(x, y)); });
}

int GRX_DrawText(GRX_IMAGE* image, int x, int y, const char* text) {
    return Run([&] { grx::DrawText(Image(image), x, y, Decode(&Deref(text))); });
}

int GRX_DrawSetPlusMarkerSize(GRX_IMAGE* image, int size) {
    // Stored as given; PlusMarker limits it when it draws.
    return Run([&] { Image(image).plusMarkerSize = size; });
}

int GRX_DrawGetPlusMarkerSize(GRX_IMAGE* image, int* error) {
    return Answer(error, [&] { return Image(image).plusMarkerSize; });
}

int GRX_DrawingSetLineParameters(GRX_IMAGE* image, int width, int style, GRX_COLORREF color) {
    // Neither width nor style is checked here, so odd values take effect or get adjusted only in
    // Painter::SetPenWidth.
    return Run([&] { Image(image).line = {width, style, ToColor(color)}; });
}

GRX_LINE_PARAMETERS GRX_DrawingGetLineParameters(GRX_IMAGE* image, int* error) {
    // The last argument is the answer for a failed call, a line of width 1.
    return Answer(error, [&] { return Image(image).line; }, {.width = 1});
}

int GRX_DrawingSetFillColor(GRX_IMAGE* image, GRX_COLORREF color) {
    return Run([&] { Image(image).fillColor = ToColor(color); });
}

GRX_COLOR GRX_DrawingGetFillColor(GRX_IMAGE* image, int* error) {
    return Answer(error, [&] { return Image(image).fillColor; });
}

int GRX_DrawingSetFont(GRX_IMAGE* image, GRX_TEXT_STYLE style) {
    return Run([&] { Image(image).text = style; });
}

GRX_TEXT_STYLE GRX_DrawingGetFont(GRX_IMAGE* image, int* error) {
    return Answer(error, [&] { return Image(image).text; },
                  {.font = {.weight = 400, .charSet = 1, .faceName = "Times New Roman"}});
}
