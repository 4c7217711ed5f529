#include "platform/threads/timeline.h"

#include "platform/threads/untimed.h"

#include <algorithm>

namespace kep {
namespace {

using RealClock = std::chrono::steady_clock;

/// Under virtual time a short wait outlasts its duration while another thread is busy, so that a
/// loaded computer does not make a polling thread count time that the busy one never got.
constexpr Milliseconds kLeastPatience = 20ms;

}  // namespace

Untimed::Untimed() {
    Timeline::Get().CountUntimed(+1);
}

Untimed::~Untimed() {
    Timeline::Get().CountUntimed(-1);
}

Timeline& Timeline::Get() {
    static Timeline timeline;
    return timeline;
}

TimePoint Timeline::Now() {
    const TimePoint now = m_now.load(std::memory_order_acquire);
    return now == kRealTime ? RealClock::now() : now;
}

std::chrono::system_clock::time_point Timeline::WallNow() {
    const std::lock_guard guard{m_mutex};
    if (!m_virtual)
        return std::chrono::system_clock::now();
    return m_virtualStartWall + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                    m_virtualNow - m_virtualStart);
}

void Timeline::SetVirtual(bool isVirtual) {
    const std::lock_guard guard{m_mutex};
    m_virtual = isVirtual;
    m_virtualNow = m_virtualStart = RealClock::now();
    m_virtualStartWall = std::chrono::system_clock::now();
    Publish();
}

bool Timeline::IsVirtual() {
    return m_now.load(std::memory_order_acquire) != kRealTime;
}

void Timeline::CountThreads(int change) {
    const std::lock_guard guard{m_mutex};
    m_threads += change;
    JumpIfAllWait();
}

void Timeline::CountUntimed(int change) {
    const std::lock_guard guard{m_mutex};
    m_untimed += change;
    ++m_untimedChanges;
    m_changed.notify_all();
}

void Timeline::Wait(Milliseconds duration, const std::atomic<bool>* wake) {
    std::unique_lock guard{m_mutex};
    if (!m_virtual) {
        m_changed.wait_for(guard, duration, [&] { return wake && *wake; });
        return;
    }
    const auto self =
        m_sleepers.insert(m_sleepers.end(), {m_virtualNow + duration, wake, t_counted});
    JumpIfAllWait();
    // The real time of untimed work does not count against the patience: it starts again when
    // such work begins or ends, and does not run out while it goes on.
    for (;;) {
        const std::uint64_t untimedChanges = m_untimedChanges;
        if (m_changed.wait_for(guard, std::max(duration, kLeastPatience), [&] {
                return IsDue(*self) || m_untimedChanges != untimedChanges;
            })) {
            if (IsDue(*self))
                break;
        } else if (m_untimed == 0) {
            m_virtualNow = self->until;
            Publish();
            m_changed.notify_all();
            break;
        }
    }
    m_sleepers.erase(self);
}

void Timeline::Interrupt() {
    const std::lock_guard guard{m_mutex};
    m_changed.notify_all();
}

bool Timeline::IsDue(const Sleeper& sleeper) const {
    return sleeper.until <= m_virtualNow || (sleeper.wake && *sleeper.wake);
}

void Timeline::JumpIfAllWait() {
    if (!m_virtual || m_sleepers.empty())
        return;
    if (std::ranges::count_if(m_sleepers, &Sleeper::counted) < m_threads)
        return;
    if (std::ranges::any_of(m_sleepers, [this](const Sleeper& one) { return IsDue(one); }))
        return;
    m_virtualNow = std::ranges::min(m_sleepers, {}, &Sleeper::until).until;
    Publish();
    m_changed.notify_all();
}

void Timeline::Publish() {
    m_now.store(m_virtual ? m_virtualNow : kRealTime, std::memory_order_release);
}

}  // namespace kep
