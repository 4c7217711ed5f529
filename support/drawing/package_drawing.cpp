/*
 * Draws schematic component packages from filled rectangles, ellipses and polygons. DrawPackage
 * turns away tiny boxes, settles the lead count and hands a copy of the canvas to the routine for
 * the kind. Each routine derives its sizes from the box by integer arithmetic, so the drawing
 * scales with it. Shape sets the pen and brush for whatever is drawn next, so it has to be called
 * before each change of colour.
 */
#include "support/drawing/package_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kep {
namespace {

constexpr int kMostLeads = 32;
constexpr int kUsualLeads = 4;
constexpr int kSmallest = 8;  // pixels, of the box's shorter side

constexpr Color kOutline{40, 40, 40};
constexpr Color kBodyColour{70, 70, 80};
constexpr Color kMetal{190, 190, 200};
constexpr Color kMark{240, 240, 240};

// Gives 4 for 0 and 32 for 50. The result is at least 1, which the divisions by the count rely on.
int LeadCount(int option) {
    return option <= 0 ? kUsualLeads : std::min(option, kMostLeads);
}

void Shape(Canvas& canvas, Color fill) {
    canvas.SetPen(Pen{kOutline});
    canvas.SetBrush(Brush{fill});
}

/// The box's middle part of that width and height.
Rect Centred(const Rect& box, int width, int height) {
    const Point centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    return Rect::Around(centre, width / 2, height / 2);
}

/// The first lead's mark: a small round dot inside the body's top left corner.
void MarkFirstLead(Canvas& canvas, const Rect& body) {
    // A body of 60 by 90 gets a dot of radius 5, centred 10 pixels in from both edges. The minimum
    // of 2 keeps it visible on small bodies.
    const int radius = std::max(2, std::min(body.Width(), body.Height()) / 12);
    const Point at{body.left + 2 * radius, body.top + 2 * radius};
    Shape(canvas, kMark);
    canvas.Ellipse(Rect::Around(at, radius, radius));
}

enum class Side { Left, Top, Right, Bottom };

/// `count` leads along one side of the body, sticking out by `length`.
void Leads(Canvas& canvas, const Rect& body, Side side, int count, int length) {
    const bool upright = side == Side::Left || side == Side::Right;
    const int span = upright ? body.Height() : body.Width();
    // Each lead is centred in its own pitch and takes half of it. A side of 90 with 4 leads has a
    // pitch of 22 and leads 11 wide, starting at 5, 27, 49 and 71. The pixels lost in the division
    // stay free at the far end.
    const int pitch = span / count;
    const int width = std::max(1, pitch / 2);
    Shape(canvas, kMetal);
    for (int lead = 0; lead < count; ++lead) {
        const int along = pitch * lead + (pitch - width) / 2;
        const int x = body.left + along;
        const int y = body.top + along;
        switch (side) {
        case Side::Left: canvas.Rectangle({body.left - length, y, body.left, y + width}); break;
        case Side::Top: canvas.Rectangle({x, body.top - length, x + width, body.top}); break;
        case Side::Right: canvas.Rectangle({body.right, y, body.right + length, y + width}); break;
        case Side::Bottom:
            canvas.Rectangle({x, body.bottom, x + width, body.bottom + length});
            break;
        }
    }
}

void DrawBody(Canvas& canvas, const Rect& body) {
    Shape(canvas, kBodyColour);
    canvas.Rectangle(body);
}

void DrawDualInLine(Canvas& canvas, const Rect& box, int count) {
    const int side = std::min(box.Width(), box.Height());
    // In a box of 100 by 100 the leads are 12 long and the body is 60 by 90. The limit of box
    // width less two leads keeps the leads inside a narrow box.
    const int length = side / 8;
    const Rect body = Centred(box, std::min(box.Width() - 2 * length, side * 3 / 5),
                              std::min(box.Height(), side * 9 / 10));
    Leads(canvas, body, Side::Left, count, length);
    Leads(canvas, body, Side::Right, count, length);
    DrawBody(canvas, body);
    MarkFirstLead(canvas, body);
}

void DrawQuadFlat(Canvas& canvas, const Rect& box, int count) {
    const int side = std::min(box.Width(), box.Height());
    const int length = side / 8;
    // Leaves room for a lead on either side: of 100 pixels, the body takes 76 and the leads 12
    // each.
    const Rect body = Centred(box, side - 2 * length, side - 2 * length);
    for (const Side side : {Side::Left, Side::Top, Side::Right, Side::Bottom})
        Leads(canvas, body, side, count, length);
    DrawBody(canvas, body);
    MarkFirstLead(canvas, body);
}

void DrawBallGrid(Canvas& canvas, const Rect& box, int count) {
    const int side = std::min(box.Width(), box.Height());
    const Rect body = Centred(box, side, side);
    DrawBody(canvas, body);
    // The grid is square, so count is the number of balls per row and per column. A width of 100
    // with 4 balls gives a pitch of 25, a radius of 7 and centres at 12, 37, 62 and 87.
    const int pitch = body.Width() / count;
    const int radius = std::max(1, pitch * 3 / 10);
    Shape(canvas, kMetal);
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < count; ++column) {
            const Point at{body.left + pitch * column + pitch / 2,
                           body.top + pitch * row + pitch / 2};
            canvas.Ellipse(Rect::Around(at, radius, radius));
        }
    }
    // The first ball's corner is cut off.
    const int cut = pitch / 2;
    Shape(canvas, kMark);
    const Point corner[] = {
        {body.left, body.top}, {body.left + cut, body.top}, {body.left, body.top + cut}};
    canvas.Polygon(corner);
}

void DrawChip(Canvas& canvas, const Rect& box) {
    // The body is twice as wide as high: a box of 100 by 30 gives a body of 60 by 30 with metal
    // ends 12 wide. It takes no lead count.
    const int side = std::min(box.Width() / 2, box.Height());
    const Rect body = Centred(box, side * 2, side);
    const int end = body.Width() / 5;
    DrawBody(canvas, body);
    Shape(canvas, kMetal);
    canvas.Rectangle({body.left, body.top, body.left + end, body.bottom});
    canvas.Rectangle({body.right - end, body.top, body.right, body.bottom});
}

void DrawRoundCan(Canvas& canvas, const Rect& box, int count) {
    const int side = std::min(box.Width(), box.Height());
    const Rect can = Centred(box, side, side);
    Shape(canvas, kBodyColour);
    canvas.Ellipse(can);
    // The tab beside the first lead.
    const Point centre{(can.left + can.right) / 2, (can.top + can.bottom) / 2};
    const int radius = can.Width() / 2;
    const int tab = std::max(2, radius / 8);
    Shape(canvas, kMetal);
    canvas.Rectangle({can.left - tab, centre.y - tab / 2, can.left + tab, centre.y + tab / 2 + 1});
    const int leadRadius = std::max(1, radius / 10);
    const double ring = radius * 0.6;
    for (int lead = 0; lead < count; ++lead) {
        // The first lead stands at the left, beside the tab, since the angle starts at pi. As y
        // grows downwards, the others follow clockwise: four leads stand left, top, right and
        // bottom.
        const double angle = std::numbers::pi + 2 * std::numbers::pi * lead / count;
        const Point at{centre.x + static_cast<int>(std::lround(ring * std::cos(angle))),
                       centre.y + static_cast<int>(std::lround(ring * std::sin(angle)))};
        canvas.Ellipse(Rect::Around(at, leadRadius, leadRadius));
    }
}

}  // namespace

void DrawPackage(Canvas& canvas, int kind, int option, const Rect& box) {
    // At 8 pixels an eighth of the shorter side is still one pixel, so leads keep a visible
    // length.
    if (std::min(box.Width(), box.Height()) < kSmallest)
        return;
    const int count = LeadCount(option);
    Canvas own = canvas;  // the caller's pen and brush stay as they were
    switch (static_cast<PackageKind>(kind)) {
    case PackageKind::DualInLine: DrawDualInLine(own, box, count); break;
    case PackageKind::QuadFlat: DrawQuadFlat(own, box, count); break;
    case PackageKind::BallGrid: DrawBallGrid(own, box, count); break;
    case PackageKind::Chip: DrawChip(own, box); break;
    // A round can has 3 leads by default, in place of the 4 from LeadCount.
    case PackageKind::RoundCan: DrawRoundCan(own, box, option <= 0 ? 3 : count); break;
    default: {
        const Rect body = Centred(box, box.Width() * 4 / 5, box.Height() * 3 / 5);
        DrawBody(own, body);
        MarkFirstLead(own, body);
    }
    }
}

}  // namespace kep
