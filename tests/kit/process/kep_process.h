// kep started as a program of its own, as an operator starts it, on the X server of the caller's
// display: its window, its end, and what it costs while it stands.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kep {

/// A connection to the X server of the process's display.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool IsOpen() const;
    xcb_atom_t Atom(const char* name) const;
    /// A top-level window of the process that is shown.
    std::optional<xcb_window_t> ShownWindowOf(pid_t process) const;
    /// What a window manager sends when the operator closes the window.
    void AskToClose(xcb_window_t window) const;

private:
    bool IsShown(xcb_window_t window) const;
    pid_t PidOf(xcb_window_t window, xcb_atom_t pidAtom) const;

    xcb_connection_t* m_connection;
};

/// Polls until `done` or the time is up.
template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{50});
    }
    return true;
}

/// The program `program` started in the installation `home`, without its splash screen, with the
/// caller's display. Killed if it is still running when this ends.
class KepProcess {
public:
    KepProcess(const std::filesystem::path& program, const std::filesystem::path& home,
               std::vector<std::string> arguments);
    ~KepProcess();
    KepProcess(const KepProcess&) = delete;
    KepProcess& operator=(const KepProcess&) = delete;

    /// 0 when it could not be started.
    pid_t Pid() const { return m_pid; }
    int Status() const { return m_status; }
    bool HasEnded();

    /// Its window once shown; nothing if it ended first or showed none within a minute.
    std::optional<xcb_window_t> WaitForWindow(const XServer& display);

    /// The processor time of all its threads so far, from the kernel's count in clock ticks.
    std::chrono::duration<double> ProcessorTime() const;

private:
    pid_t m_pid = 0;
    int m_status = 0;
    bool m_ended = false;
};

/// What kep costs while it stands shown and untouched: the share of one core that its threads
/// take over the measured time. `failure` says why there is no figure.
struct IdleCost {
    double shareOfACore = 0;
    std::chrono::duration<double> measured{};
    std::string failure;
};

/// Starts `program` in the installation `home` with no file to open, waits for its window, lets
/// it settle for `settling`, and measures its processor time over `measured` of the real clock.
IdleCost MeasureIdle(const std::filesystem::path& program, const std::filesystem::path& home,
                     std::chrono::seconds settling, std::chrono::seconds measured);

}  // namespace kep
