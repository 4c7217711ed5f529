// The fields of a Slot step.
#pragma once

#include "engine/features/outline/feature_step.h"

namespace kep {

/// What the four sources are.
enum class SlotSource { Corners = 1, Sides = 2 };

class SlotStep : public FeatureStep {
public:
    using FeatureStep::FeatureStep;

    SlotSource BuiltFrom() const { return State<SlotSource>(kSourceState); }
    void SetBuiltFrom(SlotSource source) { SetState(kSourceState, source); }

    /// Between the left and the right side.
    double Width() const { return Item().m_dValue[0]; }
    void SetWidth(double inches) { Edit().m_dValue[0] = inches; }

    /// Between the top and the bottom.
    double Height() const { return Item().m_dValue[1]; }
    void SetHeight(double inches) { Edit().m_dValue[1] = inches; }

    /// Of the left and right sides against X: above -pi/2, up to pi/2.
    double Direction() const { return Item().m_dValue[2]; }
    void SetDirection(double radians) { Edit().m_dValue[2] = radians; }

private:
    static constexpr int kSourceState = 0;
};

}  // namespace kep
