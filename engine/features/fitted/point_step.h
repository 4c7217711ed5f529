// The fields of a Point step.
#pragma once

#include "engine/features/outline/feature_step.h"

namespace kep {

/// How two or more points become one.
enum class PointCombination {
    Average = 0,
    Extreme = 1,  ///< The one that lies farthest along an axis of the step's frame.
    /// The centre of a rectangle from three corners: the second lies along X from the first, the
    /// third along Y.
    Centre = 2,
};

enum class ExtremeEnd { Smallest = 0, Largest = 1 };
enum class ExtremeAxis { X = 0, Y = 1, Z = 2 };

class PointStep : public FeatureStep {
public:
    using FeatureStep::FeatureStep;

    /// In the step's frame: the offset from a single source, or without sources the point itself.
    CDPoint Offset() const { return Triple(Item().m_dScale); }
    void SetOffset(const CDPoint& offset) { SetTriple(Edit().m_dScale, offset); }

    PointCombination Combination() const { return State<PointCombination>(kCombinationState); }
    void SetCombination(PointCombination how) { SetState(kCombinationState, how); }

    ExtremeEnd End() const {
        return State(kEndState) == 0 ? ExtremeEnd::Smallest : ExtremeEnd::Largest;
    }
    void SetEnd(ExtremeEnd end) { SetState(kEndState, end); }

    ExtremeAxis Axis() const { return State<ExtremeAxis>(kAxisState); }
    void SetAxis(ExtremeAxis axis) { SetState(kAxisState, axis); }

    /// The stage goes to a point that has been combined from several.
    bool MovesStage() const { return State<bool>(kMoveState); }
    void SetMovesStage(bool moves) { SetState(kMoveState, moves); }

private:
    static constexpr int kCombinationState = 0;
    static constexpr int kEndState = 1;
    static constexpr int kAxisState = 2;
    static constexpr int kMoveState = 3;
};

}  // namespace kep
