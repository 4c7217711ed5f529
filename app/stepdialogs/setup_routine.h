// How a step kind's set-up dialog joins the dispatcher behind CAppEngine::DoSetup. A routine
// fills its dialog from the step, runs it, and on OK writes the operator's values back:
//
//     bool SetupRotateStep(CEngine& engine, CFeature& feature, CItem& item);
//
//     constexpr SetupRow kRows[] = {
//         {StepKind::Rotate, SetupRotateStep},
//         {StepKind::MeasureArea, SetupPMStep, SetupBasicMeasureStep},
//     };
//     std::span<const SetupRow> MeasurementSetups() { return kRows; }
//
// A routine returns true when the operator confirmed, or when the step had nothing to ask, and
// false after Cancel. `feature` is the kind's handler: read and write the item through it and
// through the kind's step view. Each folder lists its rows in one table, declared below.
#pragma once

#include <span>

#include "engine/core/step_kind.h"

namespace kep {

class CEngine;
class CFeature;
struct CItem;

using SetupRoutine = bool (*)(CEngine& engine, CFeature& feature, CItem& item);

struct SetupRow {
    StepKind kind;
    /// For one step, on a full machine.
    SetupRoutine routine;
    /// On small and series-1 machines, where that differs.
    SetupRoutine basic = nullptr;
    /// For a selection of steps, and for a Position step whose reference has a size, where that
    /// differs.
    SetupRoutine selected = nullptr;
};

/// The program-function, feature and frame steps (app/stepdialogs).
std::span<const SetupRow> StepDialogSetups();
/// The measurements (app/measpages). A kind whose choice of sheet depends on more than the
/// machine, such as Linewidth or Input, gives one routine that chooses or chains.
std::span<const SetupRow> MeasurementSetups();

}  // namespace kep
