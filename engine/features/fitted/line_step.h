// The fields of a Line step. The line itself is read with `LineOf`.
#pragma once

#include "engine/core/handlers/feature.h"
#include "engine/features/fitted/line_fit.h"
#include "engine/features/outline/feature_step.h"

namespace kep {

/// A step that keeps its angles with the machine axes and its straightness.
class StraightStep : public FittedStep {
public:
    using FittedStep::FittedStep;

    double AngleX() const { return Item().m_dValue[0]; }
    double AngleY() const { return Item().m_dValue[1]; }
    double AngleZ() const { return Item().m_dValue[2]; }
    double Straightness() const { return Item().m_dValue[3]; }

protected:
    void SetAnglesAndStraightness(const auto& line) {
        Edit().m_dValue = {line.GetAngleX(), line.GetAngleY(), line.GetAngleZ(), line.straightness};
    }
};

/// A line joins two sources or is fitted to more points, so the two groups of settings share their
/// states.
class LineStep : public StraightStep {
public:
    using StraightStep::StraightStep;

    /// A sitting line rests on the outermost points of one side, as a straightedge would.
    static constexpr int kFewestSittingPoints = 4;

    ProjectionPlane Plane() const { return ProjectionPlaneOf(Item()); }
    void SetPlane(ProjectionPlane plane) { SetProjectionPlane(Edit(), plane); }

    void SetLine(const CDLine& line) {
        line.SetLine(Edit());
        SetAnglesAndStraightness(line);
    }

    // Joining two sources

    /// As the last calculation found it.
    bool JoinsTwoSources() const { return Item().m_arrName.size() == 2 && PointCount() == 2; }

    SourcePair Pair() const { return State<SourcePair>(kSourcePairState); }
    void SetPair(SourcePair pair) { SetState(kSourcePairState, pair); }

    Contact CircleContact() const { return State<Contact>(kContactState); }
    void SetCircleContact(Contact contact) { SetState(kContactState, contact); }

    // Fitted to more points

    bool IsSitting() const { return State<bool>(kSittingState); }
    void SetSitting(bool sitting) { SetState(kSittingState, sitting); }

    SittingSide Side() const {
        return State(kSideState) == 0 ? SittingSide::Low : SittingSide::High;
    }
    void SetSide(SittingSide side) { SetState(kSideState, side); }

    LineAxis Axis() const { return State(kAxisState) == 0 ? LineAxis::X : LineAxis::Y; }
    void SetAxis(LineAxis axis) { SetState(kAxisState, axis); }

private:
    static constexpr int kSittingState = 0;
    static constexpr int kSideState = kContactState;
    static constexpr int kAxisState = kSourcePairState;
};

}  // namespace kep
