#include "engine/measure/measuring_template.h"

#include <cmath>
#include <vector>

#include "engine/core/records/item.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/geometry/circle.h"
#include "engine/tools/finders/tool.h"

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

}  // namespace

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
        const std::size_t sources = item->m_arrName.size();
        switch (item->m_wKind) {
        case StepKind::MeasureDistance:
            if (sources >= 2)
                LineBetween(*item, 0, 1);
            break;
        case StepKind::MeasureAngle:
            if (sources >= 2)
                LineBetween(*item, 0, 1);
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
        if (const auto at = SourcePoint(item, i))
            points.push_back(*at);
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i]);
    if (closed && points.size() >= 2)
        Line(points.back(), points.front());
}

}  // namespace kep
