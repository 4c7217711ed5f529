// Which set-up routine serves which step kind. The rows come from the folders that build the
// dialogs (setup_routine.h), and they alone say which kinds have a dialog: a kind without a row
// asks nothing and answers as confirmed.
#pragma once

#include "app/stepdialogs/setup_routine.h"
#include "engine/core/host/host_hooks.h"

namespace kep {

/// Whether the kind is set up in a dialog at all, that is whether it has a row. Tools, Trace and
/// Auto Ball Grid are not.
bool HasSetupDialog(StepKind kind);

/// The routine of a row for that request and machine.
SetupRoutine ChooseRoutine(const SetupRow& row, SetupScope scope, bool basicMachine);

/// Null for a kind without a row.
const SetupRow* FindSetupRow(StepKind kind);

/// Opens the kind's dialog. True when the operator confirmed or the kind asks nothing.
bool RunStepSetup(CEngine& engine, SetupScope scope, CFeature& feature, CItem& item,
                  bool basicMachine);

}  // namespace kep
