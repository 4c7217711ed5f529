/*
 * Draws, measures, stores and edits the annotations over the image. An annotation keeps its points
 * in image pixels within the 16-bit range, and Draw turns them into device pixels by scale and
 * offset. The list takes back changes by snapshots: before an edit it copies all its items to
 * m_undo, and Undo moves the newest copy back. An open Change takes one snapshot up front and
 * holds back those of the edits made meanwhile, so that they are undone together.
 */
#include "support/annotation/draw_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/archive/archive.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

// Projects p on the line through a and b and clamps the foot to the segment. For p (13,4), a (0,0)
// and b (10,0), t is 1.3, clamped to 1, and the distance to b is 5. When a and b coincide, t stays
// 0, which avoids a division by zero.
double SegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSquared > 0.0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Zero for a point inside the box or on its edge, so a click anywhere within a shape's bounds
// counts as a direct hit.
double RectDistance(Point p, const Rect& box) {
    const double dx = std::max({box.left - p.x, 0, p.x - box.right});
    const double dy = std::max({box.top - p.y, 0, p.y - box.bottom});
    return std::hypot(dx, dy);
}

int Radius(Point center, Point rim) {
    return static_cast<int>(std::lround(std::hypot(rim.x - center.x, rim.y - center.y)));
}

void DrawArrowHead(Canvas& canvas, Point from, Point tip, int size) {
    const double angle = std::atan2(tip.y - from.y, tip.x - from.x);
    // Each barb runs back from the tip, 0.45 radians (about 26 degrees) to one side of the shaft.
    for (const double side : {-0.45, 0.45}) {
        const double a = angle + std::numbers::pi + side;
        canvas.Line(tip, {tip.x + static_cast<int>(std::lround(size * std::cos(a))),
                          tip.y + static_cast<int>(std::lround(size * std::sin(a)))});
    }
}

/// Pens and texts are drawn at most this many times as large as the device's larger side, which
/// covers it from anywhere on it: a width or height beyond that, as a damaged file may hold, shows
/// nothing more and only makes the drawing's work and memory grow without bound.
constexpr long kDeviceSidesCovered = 2;

// On an 800 by 600 device sizes run from 1 to 1600. The lower bound also lifts a zero or negative
// size to 1.
int WithinDevice(const Canvas& canvas, long size) {
    const Size device = canvas.DeviceSize();
    const long most = kDeviceSidesCovered * std::max({1, device.width, device.height});
    return static_cast<int>(std::clamp(size, 1L, most));
}

/// A loaded pen or text is no larger than the farthest that a point reaches, already beyond any
/// picture: the dialogs show and preview it as it stands, with no device to bound it.
constexpr int kLargestExtent = std::numeric_limits<std::int16_t>::max();

}  // namespace

// Serialize casts coordinates to 16 bits; clamping here keeps a far point at the edge of the
// range, where the cast alone would wrap it to the other side.
Point CDrawText::Clamped(Point point) {
    constexpr int kLow = std::numeric_limits<std::int16_t>::min();
    constexpr int kHigh = std::numeric_limits<std::int16_t>::max();
    return {std::clamp(point.x, kLow, kHigh), std::clamp(point.y, kLow, kHigh)};
}

void CDrawText::Move(Point by) {
    start = Clamped(start + by);
    end = Clamped(end + by);
    for (Point& point : points)
        point = Clamped(point + by);
}

bool CDrawText::HasPointList() const {
    return kind == AnnotationKind::Polygon || kind == AnnotationKind::FilledPolygon ||
           kind == AnnotationKind::Curve;
}

Rect CDrawText::Bounds() const {
    // A polygon or curve without points yet falls through to the rectangle of start and end.
    if (HasPointList() && !points.empty()) {
        Rect box{points[0].x, points[0].y, points[0].x, points[0].y};
        for (const Point p : points)
            box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                   std::max(box.bottom, p.y)};
        return box;
    }
    // A circle has its centre at start and a point of its rim at end, so its bounds reach beyond
    // the two points.
    if (kind == AnnotationKind::Circle || kind == AnnotationKind::FilledCircle) {
        const int r = Radius(start, end);
        return Rect::Around(start, r, r);
    }
    return Rect{start.x, start.y, end.x, end.y}.Normalized();
}

double CDrawText::DistanceTo(Point point) const {
    if (IsLine())
        return SegmentDistance(point, start, end);
    if (kind == AnnotationKind::Curve) {
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t i = 1; i < points.size(); ++i)
            nearest = std::min(nearest, SegmentDistance(point, points[i - 1], points[i]));
        // One point makes no segment, so it is measured as a segment of no length. A curve without
        // points stays infinitely far and is never picked.
        return points.size() == 1 ? SegmentDistance(point, points[0], points[0]) : nearest;
    }
    return RectDistance(point, Bounds());
}

void CDrawText::SetTextStyle(Canvas& pen, double scale) const {
    pen.SetFont(Font{.family = fontFace,
                     .height = WithinDevice(pen, std::lround(fontHeight * scale)),
                     .bold = (fontFlags & kFontBold) != 0,
                     .italic = (fontFlags & kFontItalic) != 0,
                     .underline = (fontFlags & kFontUnderline) != 0});
    pen.SetTextColor(color);
    if (styleFlags & kTextOpaque)
        pen.SetTextBackground(fillColor);
}

Rect CDrawText::TextFrame(const Canvas& canvas) const {
    if (kind != AnnotationKind::Text)
        return {};
    // The font is set on a copy, which leaves the caller's canvas as it was. The margin of 2 must
    // match the one in Draw, or the frame reported differs from the frame drawn.
    Canvas pen = canvas;
    SetTextStyle(pen, 1.0);
    return Rect::At(start, pen.TextExtent(text)).Inflated(2, 2);
}

void CDrawText::Draw(Canvas& canvas, double scale, Point offset) const {
    if (!drawn)
        return;
    const auto to = [&](Point p) {
        return Point{static_cast<int>(std::lround(p.x * scale)) + offset.x,
                     static_cast<int>(std::lround(p.y * scale)) + offset.y};
    };
    Canvas pen = canvas;
    const int penWidth = WithinDevice(canvas, width);
    pen.SetPen(Pen{color, penWidth});
    const bool filled =
        kind == AnnotationKind::FilledRectangle || kind == AnnotationKind::FilledCircle ||
        kind == AnnotationKind::FilledEllipse || kind == AnnotationKind::FilledPolygon;
    pen.SetBrush(filled ? std::optional<Brush>{Brush{color}} : std::nullopt);
    const Point a = to(start);
    const Point b = to(end);
    // A drag may end above or left of its start, so the corners are put in order first.
    const Rect box = Rect{a.x, a.y, b.x, b.y}.Normalized();
    switch (kind) {
    case AnnotationKind::None: return;
    case AnnotationKind::Text: {
        SetTextStyle(pen, scale);
        const Size extent = pen.TextExtent(text);
        const Rect frame = Rect::At(a, extent).Inflated(2, 2);
        if (styleFlags & kTextFrame) {
            Canvas outline = pen;
            outline.SetBrush(std::nullopt);
            outline.Rectangle(frame);
        }
        pen.Text(a, text);
        if ((styleFlags & kTextArrow) && b != a) {
            // The arrow leaves the text from the frame's point nearest to its target: with a frame
            // from (10,10) to (60,30) and a target at (100,20), it starts at (60,20).
            const Point from{std::clamp(b.x, frame.left, frame.right),
                             std::clamp(b.y, frame.top, frame.bottom)};
            pen.Line(from, b);
            DrawArrowHead(pen, from, b, 10);
        }
        return;
    }
    case AnnotationKind::Line: pen.Line(a, b); return;
    case AnnotationKind::Arrow:
        pen.Line(a, b);
        // The head grows with the pen so that a thick shaft doesn't hide it: a pen of 1 gives
        // barbs of 8 pixels, a pen of 3 gives 12.
        DrawArrowHead(pen, a, b, 6 + 2 * penWidth);
        return;
    case AnnotationKind::Rectangle:
    case AnnotationKind::FilledRectangle: pen.Rectangle(box); return;
    case AnnotationKind::Circle:
    case AnnotationKind::FilledCircle: {
        const int r = Radius(a, b);
        pen.Ellipse(Rect::Around(a, r, r));
        return;
    }
    case AnnotationKind::Ellipse:
    case AnnotationKind::FilledEllipse: pen.Ellipse(box); return;
    case AnnotationKind::Polygon:
    case AnnotationKind::FilledPolygon:
    case AnnotationKind::Curve: {
        std::vector<Point> device;
        device.reserve(points.size() + 1);
        for (const Point p : points)
            device.push_back(to(p));
        if (kind == AnnotationKind::Curve) {
            pen.Polyline(device);
        } else if (device.size() >= 3) {
            pen.Polygon(device);
        } else {
            // Two points enclose no area, so an unfinished polygon shows as an open line.
            pen.Polyline(device);
        }
        return;
    }
    }
}

// Loading and storing share this one sequence, so the order and integer widths of the exchanges
// are the stored format. Changing either makes existing data unreadable.
void CDrawText::Serialize(Archive& ar) {
    auto point = [&ar](Point& p) {
        p.x = ar.Exchange(static_cast<std::int16_t>(p.x));
        p.y = ar.Exchange(static_cast<std::int16_t>(p.y));
    };
    ar.As<std::uint16_t>(kind);
    point(start);
    point(end);
    color = Color::FromStored(ar.Exchange(color.Stored()));
    ar.As<std::int32_t>(width, fontHeight);
    if (ar.IsLoading()) {
        // Only the upper end is limited here; WithinDevice raises values below 1 when drawing.
        width = std::min(width, kLargestExtent);
        fontHeight = std::min(fontHeight, kLargestExtent);
    }
    ar(text, fontFlags, fontFace);
    fillColor = Color::FromStored(ar.Exchange(fillColor.Stored()));
    ar(styleFlags);
    ar.As<std::uint8_t>(drawn);
    ar.Sequence(points, point);
}

// The snapshot is taken even if nothing is edited afterwards; the destructor drops it again when
// the list ends up equal to it.
CDrawTextList::Change::Change(CDrawTextList& list) : m_list{list} {
    m_list.Remember();
    ++m_list.m_openChanges;
}

CDrawTextList::Change::~Change() {
    --m_list.m_openChanges;
    m_list.ForgetIfUnchanged();
}

// Copies the whole list. At the full depth of 20 the oldest copy goes first, so the stack never
// grows past it.
void CDrawTextList::Remember() {
    if (m_undo.size() == kUndoDepth)
        m_undo.erase(m_undo.begin());
    m_undo.push_back(m_items);
}

void CDrawTextList::RememberOnce() {
    if (m_openChanges == 0)
        Remember();
}

// Compares by value, so an annotation moved away and back again leaves no undo step.
void CDrawTextList::ForgetIfUnchanged() {
    if (!m_undo.empty() && m_undo.back() == m_items)
        m_undo.pop_back();
}

bool CDrawTextList::Undo() {
    if (m_undo.empty())
        return false;
    // The present items are overwritten and not kept, so an undone change cannot be redone.
    m_items = std::move(m_undo.back());
    m_undo.pop_back();
    return true;
}

void CDrawTextList::Serialize(Archive& ar) {
    if (ar.IsLoading())
        RememberOnce();
    ar.Sequence(m_items, [&ar](CDrawText& annotation) { annotation.Serialize(ar); });
    if (ar.IsLoading())
        ForgetIfUnchanged();
}

void CDrawTextList::AddTail(CDrawText annotation) {
    RememberOnce();
    m_items.push_back(std::move(annotation));
}

void CDrawTextList::RemoveAll() {
    // Returning before the snapshot keeps an empty list from gaining an undo step that would
    // change nothing.
    if (m_items.empty())
        return;
    RememberOnce();
    m_items.clear();
}

void CDrawTextList::DeleteAt(std::size_t n) {
    if (n >= m_items.size())
        return;
    RememberOnce();
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(n));
}

void CDrawTextList::DeleteLast() {
    if (m_items.empty())
        return;
    RememberOnce();
    m_items.pop_back();
}

std::optional<std::size_t> CDrawTextList::FindClosest(Point point) const {
    std::optional<std::size_t> nearest;
    double best = kPickDistance;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const double distance = m_items[i].DistanceTo(point);
        // A distance of exactly 6 still counts. On a tie the later annotation wins, which is the
        // one drawn on top: inside two overlapping rectangles both distances are 0.
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

bool CDrawTextList::DeleteByPos(Point point) {
    const auto found = FindClosest(point);
    if (!found)
        return false;
    DeleteAt(*found);
    return true;
}

void CDrawTextList::Draw(Canvas& canvas, double scale, Point offset) const {
    for (const CDrawText& annotation : m_items)
        annotation.Draw(canvas, scale, offset);
}

}  // namespace kep
