// What the two drivers of a run, the stepper and the run thread, make of a line that has returned.
#pragma once

#include "engine/steps/run_facet.h"

namespace kep {

/// A queued move, or one that a step has left running, has yet to end.
bool IsStageBusy(CEngine& engine);

/// A line that has returned true is not over while it waits for a move or a message, or has tools
/// still to run.
bool IsLineOver(CEngine& engine, const RUN_STRUCT& position);

/// For when the stage stands. True if it was a Move To or a Scan To that left it moving: that line
/// is then over. A tool step's line runs again instead, and clears the flags itself.
bool EndStepMove(CEngine& engine);

/// Forgets whatever a line that will not be resumed was waiting for.
void DropWaits(CEngine& engine);

/// Records where a line stands that has returned false. One that was only interrupted is wound
/// back, so that the interrupted part runs again.
void NoteStop(CEngine& engine, RUN_STRUCT& position);

/// Records where the break line stands after it has run once.
void NoteBreak(CEngine& engine, const RUN_STRUCT& position);

}  // namespace kep
