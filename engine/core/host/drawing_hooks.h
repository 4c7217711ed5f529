// How the image tools draw. Each hook draws on the active camera, unless the program around the
// engine diverts it to an overlay of its own. Coordinates are image pixels, angles degrees.
#pragma once

#include <span>
#include <string>

#include "engine/core/facet.h"

namespace kep {

struct Color;
struct Point;
enum class LineType;

class DrawingHooks : public Facet<DrawingHooks> {
public:
    virtual void ToolDrawType(int type);
    virtual void ToolDrawColor(int color);
    virtual void ToolDrawLineType(LineType type);

    virtual void ToolDrawPixel(int x, int y);
    virtual void ToolDrawPixels(std::span<const Point> pixels);
    virtual void ToolDrawDot(int x, int y);
    virtual void ToolDrawLine(int x1, int y1, int x2, int y2);
    /// Upright, about (x, y); the sizes are the whole lengths of its strokes.
    virtual void ToolDrawCross(int x, int y, int width, int height);
    virtual void ToolDrawArc(int x, int y, int radiusX, int radiusY, double from, double to);
    virtual void ToolDrawCircle(int x, int y, int radius);
    /// A dotted ellipse; the steps are the spacing of its dots.
    virtual void ToolDrawOval(int x, int y, int stepX, int stepY, int radiusX, int radiusY);
    virtual void ToolDrawText(int x, int y, Color color, const std::string& text);
    /// Called when a tool has drawn itself, so that the host can add to the picture.
    virtual void ToolDrawOthers(int what);
};

}  // namespace kep
