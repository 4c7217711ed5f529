// What the clock and the workers share: the time, and who is waiting for it. Private to this
// folder.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>

#include "platform/threads/clock.h"

namespace kep {

class Timeline {
public:
    static Timeline& Get();

    /// Set on the threads of workers.
    static inline thread_local const std::atomic<bool>* t_stop = nullptr;
    /// Whether virtual time waits for this thread.
    static inline thread_local bool t_counted = false;

    TimePoint Now();
    /// The calendar's time. Under virtual time it moves on with the virtual clock from the moment
    /// that virtual time began.
    std::chrono::system_clock::time_point WallNow();
    void SetVirtual(bool isVirtual);
    bool IsVirtual();
    /// Threads for which virtual time waits begin and end.
    void CountThreads(int change);
    /// Work that virtual time does not count begins and ends.
    void CountUntimed(int change);

    /// Returns after `duration`, or sooner when `wake` is set and Interrupt called.
    void Wait(Milliseconds duration, const std::atomic<bool>* wake);
    void Interrupt();

private:
    struct Sleeper {
        TimePoint until;
        const std::atomic<bool>* wake;
        bool counted;
    };

    bool IsDue(const Sleeper& sleeper) const;
    void JumpIfAllWait();
    void Publish();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::list<Sleeper> m_sleepers;
    int m_threads = 0;
    int m_untimed = 0;
    std::uint64_t m_untimedChanges = 0;
    bool m_virtual = false;
    TimePoint m_virtualNow;
    /// What Now() gives: the virtual time, or kRealTime while the clock is real. One value, so that
    /// a reader without the mutex sees the clock as one locked read would; set under the mutex
    /// whenever the two above change.
    static constexpr TimePoint kRealTime = TimePoint::min();
    static_assert(std::atomic<TimePoint>::is_always_lock_free);
    std::atomic<TimePoint> m_now = kRealTime;
    TimePoint m_virtualStart;
    std::chrono::system_clock::time_point m_virtualStartWall;
};

}  // namespace kep
