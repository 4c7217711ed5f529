// The kinds whose set-up dialogs live in this folder.
#include "app/stepdialogs/setup_routine.h"
#include "app/stepdialogs/simple_setups.h"

namespace kep {
namespace {

using enum StepKind;

constexpr SetupRow kRows[] = {
    {GageBall, SetupGageStep}, {GageDiameter, SetupGageStep}, {RotateFrame, SetupRotateFrameStep},
    {Rotate, SetupRotateStep}, {Execute, SetupExecuteStep},   {Goto, SetupGotoStep},
};

}  // namespace

std::span<const SetupRow> StepDialogSetups() {
    return kRows;
}

}  // namespace kep
