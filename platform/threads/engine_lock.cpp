/*
 * A global ticket lock is paired with a flag per thread that tells whether the thread holds it.
 * SetHeld touches the lock only when that flag changes, so nested scopes cost nothing and each
 * puts back the state it found.
 */
#include "platform/threads/engine_lock.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

namespace kep {
namespace {

/// A std::mutex lets a thread that unlocks and locks again overtake those waiting; tickets do not.
class TicketLock {
public:
    void Take() {
        std::unique_lock guard{m_mutex};
        const std::uint64_t ticket = m_nextTicket++;
        m_turnChanged.wait(guard, [&] { return m_serving == ticket; });
    }

    void Give() {
        const std::lock_guard guard{m_mutex};
        ++m_serving;
        // Each waiter waits for its own number, so waking just one could wake the wrong one.
        m_turnChanged.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_turnChanged;
    std::uint64_t m_nextTicket = 0;
    std::uint64_t m_serving = 0;
};

TicketLock g_lock;
thread_local bool t_held = false;
thread_local bool t_dropped = false;

/// Returns whether it was held before.
bool SetHeld(bool held) {
    if (held && !t_held)
        g_lock.Take();
    else if (!held && t_held)
        g_lock.Give();
    return std::exchange(t_held, held);
}

}  // namespace

EngineLock::EngineLock() : m_wasHeld{SetHeld(true)} {}

EngineLock::~EngineLock() {
    SetHeld(m_wasHeld);
}

bool EngineLock::IsHeld() {
    return t_held;
}

void EngineLock::Yield() {
    // The inner call gives the lock up, the outer takes a new ticket behind those already waiting.
    // Without the lock, neither does anything.
    SetHeld(SetHeld(false));
}

void EngineLock::Drop() {
    // A repeated Drop finds the lock already given up and must not erase the first one's note.
    t_dropped |= SetHeld(false);
}

void EngineLock::Retake() {
    if (std::exchange(t_dropped, false))
        SetHeld(true);
}

EngineUnlock::EngineUnlock() : m_wasHeld{SetHeld(false)} {}

EngineUnlock::~EngineUnlock() {
    SetHeld(m_wasHeld);
}

}  // namespace kep
