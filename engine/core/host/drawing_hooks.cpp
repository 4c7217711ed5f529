#include "engine/core/host/drawing_hooks.h"

#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "platform/drawing/color.h"
#include "platform/drawing/rect.h"

namespace kep {
namespace {

constexpr int kDotRadius = 3;
constexpr double kFullCircle = 360.0;

}  // namespace

void DrawingHooks::ToolDrawType(int type) {
    if (CVision* camera = Engine().Vision())
        camera->SetDrawType(type);
}

void DrawingHooks::ToolDrawColor(int color) {
    if (CVision* camera = Engine().Vision())
        camera->SetColor(color);
}

void DrawingHooks::ToolDrawLineType(LineType type) {
    if (CVision* camera = Engine().Vision())
        camera->SetLineType(type);
}

void DrawingHooks::ToolDrawPixel(int x, int y) {
    if (CVision* camera = Engine().Vision())
        camera->DrawPixel(x, y);
}

void DrawingHooks::ToolDrawPixels(std::span<const Point> pixels) {
    if (CVision* camera = Engine().Vision())
        camera->DrawPixels(pixels);
}

void DrawingHooks::ToolDrawDot(int x, int y) {
    DrawingHooks::ToolDrawCircle(x, y, kDotRadius);
}

void DrawingHooks::ToolDrawLine(int x1, int y1, int x2, int y2) {
    if (CVision* camera = Engine().Vision())
        camera->DrawLine(x1, y1, x2, y2);
}

void DrawingHooks::ToolDrawCross(int x, int y, int width, int height) {
    if (CVision* camera = Engine().Vision())
        camera->DrawCross(x, y, width, height);
}

void DrawingHooks::ToolDrawArc(int x, int y, int radiusX, int radiusY, double from, double to) {
    if (CVision* camera = Engine().Vision())
        camera->DrawCircle(x, y, radiusX, radiusY, from, to);
}

void DrawingHooks::ToolDrawCircle(int x, int y, int radius) {
    DrawingHooks::ToolDrawArc(x, y, radius, radius, 0.0, kFullCircle);
}

void DrawingHooks::ToolDrawOval(int x, int y, int stepX, int stepY, int radiusX, int radiusY) {
    if (CVision* camera = Engine().Vision())
        camera->DrawOval(x, y, stepX, stepY, radiusX, radiusY, 0.0, 1.0);
}

void DrawingHooks::ToolDrawText(int x, int y, Color color, const std::string& text) {
    if (CVision* camera = Engine().Vision())
        camera->DrawString(x, y, color, text);
}

void DrawingHooks::ToolDrawOthers(int) {}

}  // namespace kep
