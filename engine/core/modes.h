// What the engine is doing, and why. Remote peers read these values, so they are fixed.
#pragma once

namespace kep {

enum class WorkMode {
    Idle = 0,
    Teach = 2,
    Insert = 3,  ///< A step is entered at the edit line. Otherwise like Idle.
    Run = 4,
    Modify = 5,
    ToolWizard = 6,  ///< The operator collects positions from which a tool is built.
    Pick = 7,        ///< The measuring wizard: items are picked before the kind of step is known.
    Duplicate = 8,
    ManualRun = 9,  ///< A run waits for the operator to move the stage.
    Deleted = 14,   ///< Held while the views hear that steps have gone.
    Changed = 15,   ///< Held while the views hear that a step has changed.
    BallTool = 26,
};

/// A handler's answer when it is asked to teach.
enum class TeachResult {
    Refused = 0,
    Accepted = 1,
    Continuing = 2,  ///< The step needs more picks, or the operator's confirmation.
    Completed = 3,   ///< The step is in the program.
};

enum class RunStatus {
    None = 0,
    Requested = 1,  ///< A run, or its continuation, is to begin.
    Stopped = 2,    ///< At the run line; the pause type says why.
    Running = 3,
    Halted = 4,  ///< Stops the run thread as Stopped does.
    Finished = 6,
};

enum class RunType { Production = 0, Step = 1, Matrix = 4 };

/// Why a step stopped the run. The step runs again on "continue" and then finds its own reason.
enum class PauseType { None = 0, Operator = 5, ToolFailed = 6, Message = 7, OutOfTolerance = 9 };

/// Who moves the stage.
enum class MoveType { None = 0, Manual = 1, Motorised = 2 };

enum class ProgramType { Steps = 0, Text = 1 };

/// Each level opens those below it.
enum class AccessLevel { Operator = 0, Programmer = 1, Administrator = 2 };

}  // namespace kep
