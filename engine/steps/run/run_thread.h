// Runs a program on a thread of its own, and leaves the run status Stopped or Finished behind. It
// holds the engine lock for a line at a time.
#pragma once

#include "engine/core/run_struct.h"
#include "platform/threads/worker.h"

namespace kep {

class CEngine;

class CRunThread {
public:
    /// Starts at once.
    explicit CRunThread(CEngine& engine);

    bool IsDone() const { return m_worker.IsDone(); }

private:
    void Run();
    /// False when the run stops at this line.
    bool RunLine();
    bool WaitForTurn();
    bool IsStopped() const;

    CEngine& m_engine;
    RUN_STRUCT m_position;
    Worker m_worker;  ///< Last, so that it ends first.
};

}  // namespace kep
