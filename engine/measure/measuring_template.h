// The measuring template: two handles that the operator drags over the picture, and what lies
// between them. The line form shows the X and Y distances, the length and the angle from the first
// handle to the second; the box form the height, the width and their ratio. It keeps nothing in the
// program.
//
// The same object draws the measuring overlay. It shows how the program's measurements hang on the
// image tools they were taught from: a cross at the centre of each tool a step refers to, and for
// the common plane measurements the lines or the circle that join those centres. The overlay is
// drawn in image pixels through the engine's tool-drawing hooks; nothing is computed for the
// program.
//
// Handles are kept in image pixels. Display points are image pixels times the scaling; the hit
// test and the drag take them as the caller has them (its scroll position added), and drawing on a
// canvas adds the offsets.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing/rect.h"

namespace kep {

class Canvas;
class CEngine;
struct CItem;

class CMeasTemplate {
public:
    enum Type { kLine = 1, kBox = 2 };  ///< 0 draws the line form too.
    /// What a hit test finds, and what a drag holds.
    enum Grab { kNothing = 0, kFirstHandle = 1, kSecondHandle = 2, kWholeBox = 3 };

    CMeasTemplate() = default;

    void SetType(int type) { m_type = type; }
    /// In stored units per image pixel.
    void SetPixelSize(double x, double y);
    /// Display pixels per image pixel, and where the image's corner shows on a canvas.
    void SetScaling(double scaling, int offsetX, int offsetY);
    /// The image's size: the handles keep 10 pixels from its borders.
    void SetSize(Size size) { m_size = size; }
    /// From stored units to shown ones, and the decimals of the labels.
    void SetUnit(double factor, int digits);
    /// Borrowed; without one nothing is drawn through the hooks.
    void SetEngine(CEngine* engine) { m_engine = engine; }

    /// Which handle, or for the box its inside, lies under a display point. The first handle wins.
    int IsOver(Point point) const;
    void StartMove(Point point);
    /// Moves what the press grabbed to the display point. A handle stops 10 image pixels short of
    /// the borders; the whole box moves only while both its handles keep clear of them.
    void WhileMove(Point point);
    void EndMove() { m_grab = kNothing; }

    /// The last drawing's values: line X, Y, L, A; box Y, X, R. 0 before the first drawing.
    double GetValue(int index) const;
    Point GetFirstHandle() const { return m_first; }
    Point GetSecondHandle() const { return m_second; }

    /// On a canvas: dotted red lines, green end bars, red labels at the offsets' corner.
    void Draw(Canvas& canvas);
    /// Through the engine's tool-drawing hooks in image pixels, in their colours. Leaves the
    /// scaling at 1 and the offsets at 0 until the owner sets them again.
    void Draw(int);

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
    struct Segment {
        Point from, to;
    };
    /// What is drawn, in display positions: the dotted lines, the solid ones, the labels.
    struct Figure {
        std::vector<Segment> dotted;
        std::vector<Segment> solid;
        std::vector<std::string> labels;
    };
    /// Computes the values too.
    Figure MakeFigure();
    Point ToDisplay(Point image) const;
    Point ToImage(Point display) const;
    bool InBounds(Point image) const;

    std::optional<Point> SourcePoint(const CItem& item, std::size_t index) const;
    void Cross(Point at);
    void Line(Point from, Point to);
    void LineBetween(const CItem& item, std::size_t from, std::size_t to);
    /// Through the sources' points in order, passing over those without one.
    void Polyline(const CItem& item, bool closed);

    int m_type = 0;
    double m_pixelX = 1.0;
    double m_pixelY = 1.0;
    double m_scaling = 1.0;
    double m_unit = 1.0;
    int m_digits = 4;
    Point m_offset;
    int m_grab = kNothing;
    Point m_last;
    Point m_first{220, 200};
    Point m_second{420, 300};
    Size m_size{640, 480};
    std::array<double, 5> m_values{};
    CEngine* m_engine = nullptr;
};

}  // namespace kep
