/*
 * Every wait of a thread ends up in Sleep, which gives up the engine lock and waits on the shared
 * Timeline in slices, looking at the thread's stop flag between them. WaitUntil polls through
 * Sleep, while SpinUntil does so only under virtual time. The function to serve is kept per
 * thread, so one thread's waits never run another's.
 */
#include "platform/threads/clock.h"

#include <algorithm>
#include <utility>

#include "platform/threads/busy_wait.h"
#include "platform/threads/engine_lock.h"
#include "platform/threads/timeline.h"

namespace kep {
namespace {

constexpr Milliseconds kServingInterval = 10ms;

thread_local std::function<void()> t_serve;

}  // namespace

TimePoint Now() {
    return Timeline::Get().Now();
}

std::tm LocalTime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(Timeline::Get().WallNow());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

bool StopRequested() {
    return Timeline::t_stop && *Timeline::t_stop;
}

bool Sleep(Milliseconds duration) {
    // Stays given up while t_serve runs, and is taken again on return.
    const EngineUnlock unlock;
    const TimePoint start = Now();
    // Measured afresh from the start, so late wake-ups and time spent serving do not add up.
    for (Milliseconds left = duration; left > 0ms && !StopRequested();
         left = duration - Since(start)) {
        // The hour also keeps kForever from overflowing when it is added to a time point in finer
        // ticks.
        const Milliseconds slice = t_serve ? kServingInterval : Milliseconds{1h};
        Timeline::Get().Wait(std::min(left, slice), Timeline::t_stop);
        if (t_serve)
            t_serve();
    }
    return !StopRequested();
}

bool WaitUntil(const std::function<bool()>& condition, Milliseconds timeout,
               Milliseconds interval) {
    const TimePoint start = Now();
    while (!condition()) {
        const Milliseconds left = timeout - Since(start);
        // A zero interval would not wait at all. With a timeout of 5 ms and an interval of 2 ms
        // the sleeps are 2, 2 and 1, then the condition gets a last test.
        if (left <= 0ms || !Sleep(std::min(left, std::max(interval, 1ms))))
            return false;
    }
    return true;
}

bool SpinUntil(const std::function<bool()>& condition, Milliseconds timeout,
               const std::function<Milliseconds()>& surelyNotBefore) {
    const TimePoint start = Now();
    while (!condition()) {
        const Milliseconds left = timeout - Since(start);
        if (left <= 0ms || StopRequested())
            return false;
        // Spinning does not move virtual time, so this thread must sleep for the timeout to come
        // nearer.
        if (Timeline::Get().IsVirtual()) {
            const Milliseconds idle = surelyNotBefore ? surelyNotBefore() : 0ms;
            if (!Sleep(std::clamp(idle, 1ms, left)))
                return false;
        } else if (EngineLock::IsHeld()) {
            EngineLock::Yield();
        }
    }
    return true;
}

ServeWhileWaiting::ServeWhileWaiting(std::function<void()> serve)
    : m_outer{std::exchange(t_serve, std::move(serve))} {}

ServeWhileWaiting::~ServeWhileWaiting() {
    t_serve = std::move(m_outer);
}

VirtualClock::VirtualClock() {
    // Counted before time turns virtual, or waiting workers could make it jump while this thread
    // is busy.
    Timeline::t_counted = true;
    Timeline::Get().CountThreads(+1);
    Timeline::Get().SetVirtual(true);
    m_start = Now();
}

VirtualClock::~VirtualClock() {
    // Real time comes back first, so that lowering the count cannot set off a jump.
    Timeline::Get().SetVirtual(false);
    Timeline::Get().CountThreads(-1);
    Timeline::t_counted = false;
}

}  // namespace kep
