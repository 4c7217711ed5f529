// Finds a calibration standard, a round or a rectangular target, near the middle of the camera's
// picture without a tool placed by the operator, and measures its size in pixels with edge tools
// on its four sides. The zoom calibration turns the sizes into pixel sizes.
#pragma once

namespace kep {

class CEngine;

struct TargetSize {
    double x = 0;  ///< Pixels.
    double y = 0;
};

class CalibrationTarget {
public:
    explicit CalibrationTarget(CEngine& engine) : m_engine{engine} {}

    /// True with the sizes; otherwise the operator has been told why.
    bool FindCircleTarget(TargetSize& size);
    bool FindRectTarget(TargetSize& size);

    /// Around the centre that a search found, with tools `a` pixels to either side and `b` above
    /// and below. False when a tool or a fit fails, or a size comes out as 0.
    bool MeasureCircleTarget(int a, int b, TargetSize& size);
    bool MeasureRectTarget(int a, int b, TargetSize& size);

    // What a search found, in image pixels; for a round target both halves are the radius.
    int m_centerX = 0;
    int m_centerY = 0;
    int m_halfX = 0;
    int m_halfY = 0;
    int m_toolDepth = 15;

private:
    enum class Shape { Circle, Rectangle };

    bool Find(Shape shape, TargetSize& size);
    bool Locate(Shape shape);

    CEngine& m_engine;
};

}  // namespace kep
