// The measuring overlay on the picture. It shows how the program's measurements hang on the image
// tools they were taught from: a cross at the centre of each tool a step refers to, and for the
// common plane measurements the lines or the circle that join those centres. Everything is drawn
// in image pixels through the engine's tool-drawing hooks; nothing is computed for the program.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/drawing/rect.h"

namespace kep {

class CEngine;
struct CItem;

class CMeasTemplate {
public:
    CMeasTemplate() = default;

    /// Borrowed; without one nothing is drawn.
    void SetEngine(CEngine* engine) { m_engine = engine; }

    /// Crosses every tool a program step refers to and joins them as the step measures.
    void DrawMeasurement();
    /// A cross at the item's tool centre; nothing for an item without a tool or its record.
    void DrawMeasurementItem(const CItem* item);
    /// The item's tool centre to the nearest pixel. False, and x and y untouched, without one.
    bool GetDrawMeasurementItemPoint(const CItem* item, int& x, int& y) const;
    /// The circle through the tool centres of the item's first ten sources, and a cross at its
    /// centre. A source that is gone or has no tool ends the search: then nothing is drawn.
    void DrawMeasurementCircleItem(const CItem* item);

private:
    std::optional<Point> SourcePoint(const CItem& item, std::size_t index) const;
    void Cross(Point at);
    void Line(Point from, Point to);
    void LineBetween(const CItem& item, std::size_t from, std::size_t to);
    /// Through the sources' points in order, passing over those without one.
    void Polyline(const CItem& item, bool closed);

    CEngine* m_engine = nullptr;
};

}  // namespace kep
