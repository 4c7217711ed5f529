// Runs the lines of a program on each of the three paths by which a Tool step brings the stage.
#pragma once

#include <ostream>
#include <string>

#include "engine/core/run_struct.h"
#include "tests/kit/engine/workstation.h"

namespace kep {

enum class RunPath { Direct, MoveThread, ManualStage };

inline constexpr RunPath kRunPaths[] = {RunPath::Direct, RunPath::MoveThread, RunPath::ManualStage};

std::string PrintToString(RunPath path);
inline void PrintTo(RunPath path, std::ostream* out) {
    *out << PrintToString(path);
}

/// A run from its first line. On the manual stage it also plays the operator who moves it.
class LineRunner {
public:
    LineRunner(Workstation& ws, RunPath path);
    ~LineRunner();

    /// Runs a line to its end, waiting for its moves. False when it stops the run.
    bool RunLine(int line);
    bool RunAll();
    /// Leads the stage to a position, as the operator does while the run is stopped.
    void MoveStageTo(double x, double y);

    RUN_STRUCT position{.m_bMove = true, .m_bPause = true, .m_bProcess = true};

private:
    Workstation& m_ws;
};

}  // namespace kep
