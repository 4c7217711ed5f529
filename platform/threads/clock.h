// All waiting goes through here. A wait gives up the engine lock, ends early when the thread is
// asked to stop (worker.h), and takes no real time under a VirtualClock.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>

namespace kep {

using namespace std::chrono_literals;

using Milliseconds = std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

inline constexpr Milliseconds kForever = Milliseconds::max();

TimePoint Now();
inline Milliseconds Since(TimePoint start) {
    return std::chrono::duration_cast<Milliseconds>(Now() - start);
}
/// The date and time of day, for time stamps.
std::tm LocalTime();

/// False when a stop request cut it short.
bool Sleep(Milliseconds duration);

/// True as soon as `condition` holds; false after `timeout` or a stop request. The condition is
/// tested first and then every `interval`, holding the engine lock if the caller does.
bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout,
               Milliseconds interval = 2ms);

/// Whether the calling thread is a Worker that has been asked to stop.
bool StopRequested();

/// The user-interface thread keeps painting while it waits: for as long as this object lives, the
/// waits of the thread that made it call `serve` every few milliseconds. It must not block.
class ServeWhileWaiting {
public:
    explicit ServeWhileWaiting(std::function<void()> serve);
    ~ServeWhileWaiting();
    ServeWhileWaiting(const ServeWhileWaiting&) = delete;
    ServeWhileWaiting& operator=(const ServeWhileWaiting&) = delete;

private:
    std::function<void()> m_outer;
};

/// While one lives, time moves only by waiting. Once the thread that made it and every Worker are
/// waiting, it jumps to the earliest wake-up. While one of them is busy, a wait ends after its real
/// duration, so that nothing can hang on a thread that is blocked elsewhere.
class VirtualClock {
public:
    VirtualClock();
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    Milliseconds Elapsed() const { return Since(m_start); }

private:
    TimePoint m_start;
};

}  // namespace kep
