// The fields of a Circle or an Arc step.
#pragma once

#include "engine/features/outline/feature_step.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {

class CircleStep : public FittedStep {
public:
    using FittedStep::FittedStep;

    /// The step repeats what its only source, a circle or an arc tool, has found.
    bool TakenFromTool() const { return State(kFittedState) == 0; }
    void SetTakenFromTool(bool taken) { SetState(kFittedState, !taken); }

    CircleFit Fit() const { return State<CircleFit>(kFitState); }
    void SetFit(CircleFit fit) { SetState(kFitState, fit); }

    /// The share of the points, 0 to 1, that is dropped before the fit.
    double OutlierFraction() const { return Item().m_dA; }
    void SetOutlierFraction(double fraction) { Edit().m_dA = fraction; }

    /// Only an arc can leave XY.
    ProjectionPlane Plane() const {
        return Item().m_wKind == StepKind::Arc ? ProjectionPlaneOf(Item()) : ProjectionPlane::XY;
    }
    void SetPlane(ProjectionPlane plane) { SetProjectionPlane(Edit(), plane); }

    double Diameter() const { return Item().m_dValue[0]; }
    void SetDiameter(double inches) { Edit().m_dValue[0] = inches; }

    double Circularity() const { return Item().m_dValue[1]; }
    void SetCircularity(double inches) { Edit().m_dValue[1] = inches; }

private:
    static constexpr int kFittedState = 0;
    static constexpr int kFitState = 1;
};

}  // namespace kep
