// The fields of the steps that define a datum frame.
#pragma once

#include "engine/features/outline/feature_step.h"
#include "engine/geometry/frame.h"

namespace kep {

/// What a Frame step is built from.
enum class FrameSource {
    OnePoint = 0,
    TwoPoints = 1,
    Points = 2,  ///< Three or more, which give a plane.
    OneLine = 3,
    TwoLines = 4,
    PointLine = 5,
    Plane = 6,
    PointPlane = 7,
};

/// Frame, Primary Plane, Secondary Line, Zero and Zero Plane, and the base of the other three.
class FrameStep : public FeatureStep {
public:
    using FeatureStep::FeatureStep;

    FrameSource Source() const { return State<FrameSource>(kSourceState); }
    void SetSource(FrameSource source) { SetState(kSourceState, source); }
    /// Whether the sources give a direction, to which the next two settings apply.
    bool HasDirection() const {
        using enum FrameSource;
        return Source() == TwoPoints || Source() == OneLine || Source() == TwoLines ||
               Source() == PointLine;
    }

    /// The axis that the direction becomes. Anything but Y is built as X.
    FrameAxis Axis() const { return State<FrameAxis>(kAxisState); }
    void SetAxis(FrameAxis axis) { SetState(kAxisState, axis); }

    bool IsReversed() const { return State<bool>(kReverseState); }
    void SetReversed(bool reversed) { SetState(kReverseState, reversed); }

    /// Whether a Zero step moves the origin along this axis.
    bool Selects(FrameAxis axis) const { return State<bool>(SelectBit(axis)); }
    void Select(FrameAxis axis, bool selected) { SetState(SelectBit(axis), selected); }

    /// Of the step's direction on the machine, as the part lay when the step was taught.
    double TaughtAngle() const { return Item().m_dA; }
    void SetTaughtAngle(double radians) { Edit().m_dA = radians; }

private:
    static constexpr int kSourceState = 0;
    static constexpr int kAxisState = 1;
    static constexpr int kReverseState = 2;
    static constexpr int kFirstSelectBit = 16;

    static int SelectBit(FrameAxis axis) { return kFirstSelectBit + static_cast<int>(axis); }
};

class TranslateFrameStep : public FrameStep {
public:
    using FrameStep::FrameStep;

    /// Along the axes of the frame before the step.
    CDPoint Shift() const { return Triple(Item().m_dScale); }
    void SetShift(const CDPoint& shift) { SetTriple(Edit().m_dScale, shift); }
};

class RotateFrameStep : public FrameStep {
public:
    using FrameStep::FrameStep;

    /// Counter-clockwise about the Z axis of the frame before the step.
    double Angle() const { return Item().m_dData; }
    void SetAngle(double radians) { Edit().m_dData = radians; }
};

class AlignmentStep : public FeatureStep {
public:
    using FeatureStep::FeatureStep;

    /// From the first source to the second, in the XY plane of the frame before the step. Zero in
    /// a program that has not recorded it.
    CDPoint TaughtOffset() const { return {Item().m_dA, Item().m_dB, 0}; }
    void SetTaughtOffset(const CDPoint& offset) {
        Edit().m_dA = offset.x;
        Edit().m_dB = offset.y;
    }
};

}  // namespace kep
