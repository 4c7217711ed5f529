// The main window's side of the watch thread: starting and tuning it, and acting on what it sees.
// Without a thread the switches do nothing.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "app/ui/language/ids.h"
#include "devbase/motion/axis_config.h"

namespace kep {

class CWatchThread;

/// What a push button on the machine can be set to do.
struct CIOObj {
    std::string_view name;
    CommandId command;
};

/// The settings name an entry by its index.
std::span<const CIOObj> IOCommands();

class MachineWatch {
public:
    MachineWatch();
    ~MachineWatch();

    bool StartWatchThread();
    /// Returns once it has ended.
    void StopWatchThread();
    void EnableLiveImage(bool on);
    void EnableToolRepaint(bool on);
    void PauseWatchThread(bool paused);

    /// The position to show: what was last read or, during a run on the move thread, commanded.
    double GetAxisPos(int axis) const;
    /// Returns the number of axes.
    int SaveAxisPositions();
    const StagePosition& SavedAxisPositions() const { return m_savedPositions; }

    /// Without a watch thread the read-out watches the probe.
    void StartProbeWatch() { WatchProbe(true); }
    void StopProbeWatch() { WatchProbe(false); }
    void OnProbeHit();

    /// Carries out the command of the button that has been pressed, if any. For any thread.
    void DispatchIOCommand();

private:
    void WatchProbe(bool on);

    std::unique_ptr<CWatchThread> m_thread;
    StagePosition m_savedPositions{};
};

}  // namespace kep
