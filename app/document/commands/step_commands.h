// Which window command adds a step of which kind. A kind that has a handler is taught by at least
// one of these commands, or is marked as made some other way; the suite checks both.
#pragma once

#include <span>
#include <vector>

#include "app/ui/language/ids.h"
#include "engine/core/step_kind.h"

namespace kep {

struct StepKindCommand {
    CommandId id;
    StepKind kind;
};

/// Every command that inserts or teaches a step, with the kind of that step.
std::vector<StepKindCommand> StepKindCommands();

/// The kinds that no command of the menus adds: each is made in another way, which its row in
/// teach_commands.cpp says.
std::span<const StepKind> KindsNotTaughtByMenus();

}  // namespace kep
