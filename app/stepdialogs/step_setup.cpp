/*
 * Finds the set-up routine for a step's kind and runs it. The first lookup builds an index of the
 * row tables, each row under its kind's number, and later lookups only read it. RunStepSetup looks
 * up the row, lets ChooseRoutine pick among its routines and passes on the answer.
 */
#include "app/stepdialogs/step_setup.h"

#include <array>

#include "engine/core/records/item.h"

namespace kep {
namespace {

/// Indexed by kind; null where no folder gives a row.
using RowIndex = std::array<const SetupRow*, kStepKindLimit>;

RowIndex MakeIndex() {
    RowIndex index{};
    for (const auto rows : {StepDialogSetups(), MeasurementSetups()}) {
        for (const SetupRow& row : rows)
            index.at(static_cast<int>(row.kind)) = &row;
    }
    return index;
}

}  // namespace

bool HasSetupDialog(StepKind kind) {
    return FindSetupRow(kind) != nullptr;
}

SetupRoutine ChooseRoutine(const SetupRow& row, SetupScope scope, bool basicMachine) {
    if (basicMachine && row.basic)
        return row.basic;
    // Reached on a basic machine too when the row has no basic routine.
    if (scope != SetupScope::OneStep && row.selected)
        return row.selected;
    return row.routine;
}

const SetupRow* FindSetupRow(StepKind kind) {
    static const RowIndex index = MakeIndex();
    const int number = static_cast<int>(kind);
    return number >= 0 && number < kStepKindLimit ? index[number] : nullptr;
}

bool RunStepSetup(CEngine& engine, SetupScope scope, CFeature& feature, CItem& item,
                  bool basicMachine) {
    const SetupRow* row = FindSetupRow(item.m_wKind);
    return !row || ChooseRoutine(*row, scope, basicMachine)(engine, feature, item);
}

}  // namespace kep
