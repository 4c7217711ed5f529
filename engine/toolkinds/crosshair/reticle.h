// The lines that a crosshair lays over the picture in each of its styles.
#pragma once

#include "engine/toolkinds/crosshair/crosshair_style.h"
#include "engine/tools/base/placement.h"

namespace kep {

class CEngine;
class CVision;
class ToolPainter;

/// Lives within one pass of the painter, and works in its coordinates.
class Reticle {
public:
    /// Gives the camera the crosshair's colour.
    Reticle(CEngine& engine, ToolPainter& painter, const CTool& crosshair);

    void Draw();
    /// Stands in for the reticle while the tool wizard collects positions.
    void DrawWizardCursor();
    /// An X on each position collected.
    void DrawWizardMarks();

private:
    /// `shift` is 1 for the second drawing of a figure that needs double lines, otherwise 0.
    void DrawShape(int shift);
    void DrawBand(int halfWidth);
    void DrawCross(Point center, int shift);
    void DrawBox(const Rect& box);
    void DrawCircle(int radius);
    void DrawGrid(int shift);
    void DrawWedge(int shift);

    Rect Box() const { return Rect::Around(m_center, m_size.x, m_size.y); }
    int CountGridLines(int extent, int pitch) const;
    int BandHalfWidth() const;

    CEngine& m_engine;
    CVision& m_camera;
    ToolPainter& m_painter;
    const CTool& m_tool;
    CrosshairPen m_pen;
    Point m_center;
    ToolSize m_size;
    Size m_image;
};

}  // namespace kep
