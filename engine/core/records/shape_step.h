// The place and the sizes that every step with a shape keeps in the same fields, whatever its
// kind, for the code that reads any step: set-up lists, conditions, result streams, copies.
// A kind's own view says the same fields in its own words.
#pragma once

#include <cstddef>

#include "engine/core/records/step_view.h"

namespace kep {

class ShapeStep : public StepView {
public:
    using StepView::StepView;

    /// The first size: the diameter of anything round, a width, an ellipse's major axis, an area
    /// tool's area, or the value of a step that computes one.
    double Size() const { return Item().m_dValue[kSize]; }
    void SetSize(double value) { Edit().m_dValue[kSize] = value; }
    /// An ellipse's minor axis, a slot's height, a ball's major axis.
    double SecondSize() const { return Item().m_dValue[kSecondSize]; }
    void SetSecondSize(double value) { Edit().m_dValue[kSecondSize] = value; }
    /// A ball's minor axis.
    double ThirdSize() const { return Item().m_dValue[kThirdSize]; }
    /// An ellipse's: the direction of its major axis, in radians.
    double Orientation() const { return Item().m_dValue[kOrientation]; }
    /// Of everything that encloses one.
    double Area() const { return Item().m_dValue[kArea]; }

    /// Moves the step's point; its fourth value stays.
    void MovePoint(double dx, double dy, double dz) {
        auto& point = Edit().m_dPoint;
        point[kX] += dx;
        point[kY] += dy;
        point[kZ] += dz;
    }

private:
    static constexpr std::size_t kSize = 0;
    static constexpr std::size_t kSecondSize = 1;
    static constexpr std::size_t kThirdSize = 2;
    static constexpr std::size_t kArea = 3;
    static constexpr std::size_t kOrientation = 2;
    static constexpr std::size_t kX = 0;
    static constexpr std::size_t kY = 1;
    static constexpr std::size_t kZ = 2;
};

}  // namespace kep
