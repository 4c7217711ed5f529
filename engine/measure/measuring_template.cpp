/*
 * Draws a line or box that can be dragged over an image and works out its size; separately, it
 * draws the figures of a program's measurements. StartMove decides what is grabbed and WhileMove
 * shifts the two handles, which are held in image pixels. Both forms of Draw go through
 * MakeFigure, which builds strokes and labels and refreshes the values that GetValue returns, so
 * those are as old as the last drawing. DrawMeasurement uses neither handles nor values: it walks
 * the program's steps and joins the tool centres of their sources through the engine.
 */
#include "engine/measure/measuring_template.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/printf.h>

#include "engine/core/records/item.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/tools/finders/tool.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/color.h"

namespace kep {
namespace {

/// Half the span of each stroke of a cross.
constexpr int kCrossArm = 5;
/// The most tool centres a circle is fitted through.
constexpr std::size_t kMostCirclePoints = 10;

/// To the nearest pixel, halves up.
int NearestPixel(double value) {
    return static_cast<int>(std::floor(value + 0.5));
}

/// A press nearer than this to a handle, in display pixels, grabs it.
constexpr double kGrabReach = 10.0;
/// How close a handle comes to the image's borders, in image pixels; also how far inside its
/// outline a press grabs the whole box.
constexpr int kBorder = 10;
/// Half the length of the bar across each end of the line, in image pixels.
constexpr double kEndBarHalf = 150.0;
/// Half the span of the stroke that marks a box's handle.
constexpr int kHandleMark = 5;
/// Where the labels drawn through the hooks start, and their spacing, in image pixels.
constexpr Point kHookLabels{16, 28};
constexpr int kHookLabelStep = 14;
/// Below this the box's ratio is taken as 1.
constexpr double kNarrowestBox = 0.0001;

int Truncate(double value) {
    return static_cast<int>(value);
}

}  // namespace

void CMeasTemplate::SetPixelSize(double x, double y) {
    m_pixelX = x;
    m_pixelY = y;
}

void CMeasTemplate::SetScaling(double scaling, int offsetX, int offsetY) {
    m_scaling = scaling;
    m_offset = {offsetX, offsetY};
}

void CMeasTemplate::SetUnit(double factor, int digits) {
    m_unit = factor;
    m_digits = digits;
}

Point CMeasTemplate::ToDisplay(Point image) const {
    // The offset is added after truncation. At a scaling of 0.5 with an offset of 20, 101 becomes
    // 50 and then 70.
    return {Truncate(image.x * m_scaling) + m_offset.x, Truncate(image.y * m_scaling) + m_offset.y};
}

Point CMeasTemplate::ToImage(Point display) const {
    return {Truncate(display.x / m_scaling), Truncate(display.y / m_scaling)};
}

bool CMeasTemplate::InBounds(Point image) const {
    // Both ends count as inside: an image 640 wide admits x from 10 to 630.
    return image.x >= kBorder && image.x <= m_size.width - kBorder && image.y >= kBorder &&
           image.y <= m_size.height - kBorder;
}

int CMeasTemplate::IsOver(Point point) const {
    const Point first{Truncate(m_first.x * m_scaling), Truncate(m_first.y * m_scaling)};
    const Point second{Truncate(m_second.x * m_scaling), Truncate(m_second.y * m_scaling)};
    const auto near = [&](Point handle) {
        return std::hypot(point.x - handle.x, point.y - handle.y) < kGrabReach;
    };
    // The handles come before the box's interior, and the first before the second, so where they
    // lie together the first is grabbed.
    if (near(first))
        return kFirstHandle;
    if (near(second))
        return kSecondHandle;
    if (m_type == kBox) {
        // For handles at x 100 and 200 the inside runs from 110 to 189. A box 20 pixels wide or
        // less has no inside and can be taken only by its handles.
        const Rect inside{
            std::min(first.x, second.x) + kBorder, std::min(first.y, second.y) + kBorder,
            std::max(first.x, second.x) - kBorder, std::max(first.y, second.y) - kBorder};
        if (point.x >= inside.left && point.x < inside.right && point.y >= inside.top &&
            point.y < inside.bottom)
            return kWholeBox;
    }
    return kNothing;
}

void CMeasTemplate::StartMove(Point point) {
    m_grab = IsOver(point);
    m_last = point;
}

void CMeasTemplate::WhileMove(Point point) {
    if (m_grab == kNothing)
        return;
    const Point to = ToImage(point);
    if (!InBounds(to))
        return;
    switch (m_grab) {
    case kFirstHandle: m_first = to; break;
    case kSecondHandle: m_second = to; break;
    case kWholeBox: {
        const Point by = to - ToImage(m_last);
        // Both handles move or neither does, so the box keeps its size. `m_last` advances only
        // with an accepted shift, so the next one makes up for what was refused.
        if (InBounds(m_first + by) && InBounds(m_second + by)) {
            m_first = m_first + by;
            m_second = m_second + by;
            m_last = point;
        }
        break;
    }
    default: break;
    }
}

double CMeasTemplate::GetValue(int index) const {
    // What an index means depends on the type: 0 is the horizontal extent for a line but the
    // vertical one for a box. An index out of range gives 0.
    if (index < 0 || index >= static_cast<int>(m_values.size()))
        return 0.0;
    return m_values[static_cast<std::size_t>(index)];
}

CMeasTemplate::Figure CMeasTemplate::MakeFigure() {
    Figure figure;
    const Point first = ToDisplay(m_first);
    const Point second = ToDisplay(m_second);
    // 200 pixels at a unit factor of 1 and a pixel size of 0.005 give 1.0.
    const double dx = std::abs(m_second.x - m_first.x) * m_unit * m_pixelX;
    const double dy = std::abs(m_second.y - m_first.y) * m_unit * m_pixelY;
    const auto label = [&](char name, double value) {
        figure.labels.push_back(fmt::sprintf("%c: %10.*f", name, m_digits, value));
    };
    // Type 0 is treated as a line. A type that is neither line nor box yields an empty figure and
    // leaves the values as they were.
    if (m_type == 0 || m_type == kLine) {
        // Image y grows downwards, so the y difference is reversed to count angles anticlockwise:
        // from (0, 100) to (100, 0) gives 45 degrees.
        const double theta = std::atan2(m_first.y - m_second.y, m_second.x - m_first.x);
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        const double bar = kEndBarHalf * m_scaling;
        const double half =
            std::hypot(m_second.x - m_first.x, m_second.y - m_first.y) / 2 * m_scaling;
        const Point middle{Truncate((m_first.x + m_second.x) * m_scaling / 2) + m_offset.x,
                           Truncate((m_first.y + m_second.y) * m_scaling / 2) + m_offset.y};
        const auto at = [&](double x, double y) {
            return middle + Point{Truncate(x), Truncate(y)};
        };
        figure.dotted.push_back({first, second});
        // On the display the line runs along (c, -s) and the bars along (s, c), at right angles to
        // it. At angle 0, with a half length of 80 and a bar of 150, this one goes from (80, -150)
        // to (80, 150) about the middle.
        figure.solid.push_back({at(half * c - bar * s, -half * s - bar * c),
                                at(half * c + bar * s, -half * s + bar * c)});
        figure.solid.push_back({at(-half * c + bar * s, half * s + bar * c),
                                at(-half * c - bar * s, half * s - bar * c)});
        m_values = {dx, dy, std::hypot(dx, dy), theta * 180.0 / std::numbers::pi, m_values[4]};
        label('X', m_values[0]);
        label('Y', m_values[1]);
        label('L', m_values[2]);
        label('A', m_values[3]);
    } else if (m_type == kBox) {
        const Point corner1{first.x, second.y};
        const Point corner2{second.x, first.y};
        figure.dotted.insert(
            figure.dotted.end(),
            {{first, corner1}, {corner1, second}, {second, corner2}, {corner2, first}});
        for (const Point handle : {first, second})
            figure.dotted.push_back({handle - Point{kHandleMark, kHandleMark},
                                     handle + Point{kHandleMark, kHandleMark}});
        m_values[0] = dy;
        m_values[1] = dx;
        // A box 4 wide and 2 high has the ratio 0.5. The limit keeps a box without width from
        // dividing by 0.
        m_values[2] = dx >= kNarrowestBox ? dy / dx : 1.0;
        label('Y', m_values[0]);
        label('X', m_values[1]);
        label('R', m_values[2]);
    }
    return figure;
}

void CMeasTemplate::Draw(Canvas& canvas) {
    const Figure figure = MakeFigure();
    Canvas pen{canvas};
    pen.SetPen(Pen{kRed, 1, PenStyle::Dotted});
    for (const Segment& line : figure.dotted)
        pen.Line(line.from, line.to);
    pen.SetPen(Pen{kGreen});
    for (const Segment& line : figure.solid)
        pen.Line(line.from, line.to);
    pen.SetTextColor(kRed);
    pen.SetTextBackground(std::nullopt);
    const FontMetrics metrics = pen.Metrics();
    Point at = m_offset + Point{2 * metrics.averageWidth, 2 * metrics.height};
    for (const std::string& text : figure.labels) {
        pen.Text(at, text);
        at.y += metrics.height;
    }
}

void CMeasTemplate::Draw(int) {
    if (!m_engine)
        return;
    // The hooks draw in image pixels, so scaling and offset are reset. This lasts after the call:
    // SetScaling has to be called again before a scaled drawing on a canvas.
    m_scaling = 1.0;
    m_offset = {};
    const Figure figure = MakeFigure();
    for (const auto* lines : {&figure.dotted, &figure.solid}) {
        for (const Segment& line : *lines)
            m_engine->ToolDrawLine(line.from.x, line.from.y, line.to.x, line.to.y);
    }
    Point at = kHookLabels;
    for (const std::string& text : figure.labels) {
        m_engine->ToolDrawText(at.x, at.y, kRed, text);
        at.y += kHookLabelStep;
    }
}

void CMeasTemplate::DrawMeasurement() {
    if (!m_engine)
        return;
    for (int line = 0; line < m_engine->GetTotal(); ++line) {
        const CItem* item = m_engine->GetItem(line);
        if (!item)
            continue;
        for (const std::string& name : item->m_arrName) {
            if (const CItem* source = m_engine->GetItem(name))
                DrawMeasurementItem(source);
        }
        // The counts are tested below because SourcePoint throws on an index beyond the names.
        const std::size_t sources = item->m_arrName.size();
        switch (item->m_wKind) {
        case StepKind::MeasureDistance:
            if (sources >= 2)
                LineBetween(*item, 0, 1);
            break;
        case StepKind::MeasureAngle:
            if (sources >= 2)
                LineBetween(*item, 0, 1);
            // Four sources are two separate lines, 0-1 and 2-3. With three, source 0 is the common
            // end of 0-1 and 0-2.
            if (sources == 4)
                LineBetween(*item, 2, 3);
            else if (sources == 3)
                LineBetween(*item, 0, 2);
            break;
        case StepKind::MeasureCircle: DrawMeasurementCircleItem(item); break;
        case StepKind::MeasureLinewidth:
            if (sources >= 4) {
                LineBetween(*item, 0, 1);
                LineBetween(*item, 2, 3);
            }
            break;
        case StepKind::MeasureArea:
            if (sources >= 1)
                Polyline(*item, true);
            break;
        case StepKind::MeasureLength:
            if (sources >= 1)
                Polyline(*item, false);
            break;
        default: break;
        }
    }
}

void CMeasTemplate::DrawMeasurementItem(const CItem* item) {
    Point at;
    if (GetDrawMeasurementItemPoint(item, at.x, at.y))
        Cross(at);
}

bool CMeasTemplate::GetDrawMeasurementItemPoint(const CItem* item, int& x, int& y) const {
    // On false, x and y are left untouched, so callers must look at the result before using them.
    if (!m_engine || !item || item->m_dwTool == 0)
        return false;
    const CTool* tool = m_engine->GetTool(item->m_dwTool);
    if (!tool)
        return false;
    x = NearestPixel(tool->m_dCenterX);
    y = NearestPixel(tool->m_dCenterY);
    return true;
}

void CMeasTemplate::DrawMeasurementCircleItem(const CItem* item) {
    if (!m_engine || !item || item->m_arrName.size() < 3)
        return;
    std::vector<CDPoint> points;
    for (const std::string& name : item->m_arrName) {
        if (points.size() == kMostCirclePoints)
            break;
        const CItem* source = m_engine->GetItem(name);
        // A source that is gone or has no tool gives up the whole circle, whereas one whose tool
        // cannot be found is merely left out.
        if (!source || source->m_dwTool == 0)
            return;
        Point at;
        if (GetDrawMeasurementItemPoint(source, at.x, at.y))
            points.emplace_back(at.x, at.y, 0.0);
    }
    CDCircle circle;
    if (!circle.Fit(points))
        return;
    const Point centre{static_cast<int>(circle.centre.x), static_cast<int>(circle.centre.y)};
    m_engine->ToolDrawCircle(centre.x, centre.y, NearestPixel(circle.radius));
    Cross(centre);
}

std::optional<Point> CMeasTemplate::SourcePoint(const CItem& item, std::size_t index) const {
    // The engine pointer is used untested here and in the drawing helpers below, so they may be
    // called only once it is known to be set.
    const CItem* source = m_engine->GetItem(item.m_arrName.at(index));
    Point at;
    if (!GetDrawMeasurementItemPoint(source, at.x, at.y))
        return std::nullopt;
    return at;
}

void CMeasTemplate::Cross(Point at) {
    m_engine->ToolDrawLine(at.x - kCrossArm, at.y - kCrossArm, at.x + kCrossArm, at.y + kCrossArm);
    m_engine->ToolDrawLine(at.x - kCrossArm, at.y + kCrossArm, at.x + kCrossArm, at.y - kCrossArm);
}

void CMeasTemplate::Line(Point from, Point to) {
    m_engine->ToolDrawLine(from.x, from.y, to.x, to.y);
}

void CMeasTemplate::LineBetween(const CItem& item, std::size_t from, std::size_t to) {
    const auto start = SourcePoint(item, from);
    const auto end = SourcePoint(item, to);
    if (start && end)
        Line(*start, *end);
}

void CMeasTemplate::Polyline(const CItem& item, bool closed) {
    std::vector<Point> points;
    for (std::size_t i = 0; i < item.m_arrName.size(); ++i) {
        // A source without a point is passed over and its neighbours are joined: if the middle one
        // of three is missing, the first is tied to the last.
        if (const auto at = SourcePoint(item, i))
            points.push_back(*at);
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i]);
    // Closing three points adds the third side; a single point draws nothing.
    if (closed && points.size() >= 2)
        Line(points.back(), points.front());
}

}  // namespace kep
