// The fields of a slot measurement. Its centre is read with `PointOf`.
#pragma once

#include "engine/core/handlers/measure_feature.h"

namespace kep {

/// Slot features and slot tools keep their values alike, so this view reads those too.
class SlotMeasureStep : public MeasureStep {
public:
    using MeasureStep::MeasureStep;

    /// A step that a text program has made has only the first.
    enum Result : std::size_t { kWidth, kHeight, kX, kY, kResultCount };

    /// Between the left and the right side.
    double Width() const { return Item().m_dValue[0]; }
    /// Between the top and the bottom.
    double Height() const { return Item().m_dValue[1]; }
    void SetSize(double width, double height) {
        Edit().m_dValue[0] = width;
        Edit().m_dValue[1] = height;
    }

    /// Of the left and right sides against X. Known only for a slot of four sources.
    double Direction() const { return Item().m_dValue[2]; }
    void SetDirection(double radians) { Edit().m_dValue[2] = radians; }

    /// Known only for a slot that a tool has found.
    double Area() const { return Item().m_dValue[3]; }
    void SetArea(double squareInches) { Edit().m_dValue[3] = squareInches; }
};

}  // namespace kep
