// The fields of a Define step. Its coordinates are typed in the step's frame, where an empty name
// and "MCS" both mean machine coordinates.
#pragma once

#include "engine/features/outline/feature_step.h"

namespace kep {

enum class DefineType { Point = 0, Line = 1, Circle = 2, Arc = 3 };

class DefineStep : public FeatureStep {
public:
    using FeatureStep::FeatureStep;

    DefineType Type() const { return State<DefineType>(kTypeState); }
    void SetType(DefineType type) { SetState(kTypeState, type); }

    /// The point, a line's first point, or a centre; with its fourth value.
    CDPoint First() const {
        CDPoint point;
        point.GetScale(Item());
        return point;
    }
    void SetFirst(const CDPoint& point) { point.SetScale(Edit()); }

    // A line

    CDPoint Second() const { return Triple(Item().m_dValue); }
    void SetSecond(const CDPoint& point) { SetTriple(Edit().m_dValue, point); }

    // A circle or an arc. These take the place of a line's second point.

    double Diameter() const { return Item().m_dValue[0]; }
    void SetDiameter(double inches) { Edit().m_dValue[0] = inches; }

    double StartAngle() const { return Item().m_dValue[1]; }
    void SetStartAngle(double radians) { Edit().m_dValue[1] = radians; }

    double EndAngle() const { return Item().m_dValue[2]; }
    void SetEndAngle(double radians) { Edit().m_dValue[2] = radians; }

private:
    static constexpr int kTypeState = 0;
};

}  // namespace kep
