// The fields of the constructions that have settings. What a construction gives is read with
// `PointOf` and `LineOf`, or for the line common to two planes with `AxisOf`.
#pragma once

#include "engine/features/outline/feature_step.h"

namespace kep {

/// What a construction gives.
enum class ConstructMode { Point = 0, Line = 1 };

/// Offset and Rotate, which apply a value that the operator types.
class TypedConstructionStep : public FeatureStep {
public:
    using FeatureStep::FeatureStep;

    ConstructMode Mode() const { return State<ConstructMode>(kModeState); }
    void SetMode(ConstructMode mode) { SetState(kModeState, mode); }

private:
    static constexpr int kModeState = 0;
};

class OffsetStep : public TypedConstructionStep {
public:
    using TypedConstructionStep::TypedConstructionStep;

    /// Along the axes of the step's frame, or without one of the machine.
    CDPoint Offset() const { return Triple(Item().m_dScale); }
    void SetOffset(const CDPoint& offset) { SetTriple(Edit().m_dScale, offset); }
};

class RotateStep : public TypedConstructionStep {
public:
    using TypedConstructionStep::TypedConstructionStep;

    /// Counter-clockwise in XY.
    double Angle() const { return Item().m_dData; }
    void SetAngle(double radians) { Edit().m_dData = radians; }
};

/// Stored values beyond these belong to pairs with a line in space, which cannot be calculated.
enum class IntersectType {
    LineLine = 0,
    LineCircle = 1,
    LinePlane = 2,
    CircleCircle = 3,
    PlanePlane = 4,
};

class IntersectStep : public FeatureStep {
public:
    using FeatureStep::FeatureStep;

    IntersectType Type() const { return State<IntersectType>(kTypeState); }
    void SetType(IntersectType type) { SetState(kTypeState, type); }

    bool HasTwoSolutions() const {
        return Type() == IntersectType::LineCircle || Type() == IntersectType::CircleCircle;
    }
    Crossing Solution() const {
        return State(kSolutionState) == 0 ? Crossing::First : Crossing::Second;
    }
    void SetSolution(Crossing solution) { SetState(kSolutionState, solution); }

    /// Of a line and a circle: from the first crossing to the second, as they were first found.
    CDPoint TaughtChord() const { return {Item().m_dA, Item().m_dB, 0}; }
    void SetTaughtChord(const CDPoint& chord) {
        Edit().m_dA = chord.x;
        Edit().m_dB = chord.y;
    }

private:
    static constexpr int kSolutionState = 1;
    static constexpr int kTypeState = 2;
};

}  // namespace kep
