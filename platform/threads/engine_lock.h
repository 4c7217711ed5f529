// The one lock over the engine, handed over first come, first served. The user-interface, run and
// watch threads hold it while they work; every wait of clock.h gives it up. The move thread and
// device callbacks never take it. A device's own mutex is taken after it, never before.
#pragma once

namespace kep {

/// Holds the lock for a scope. A thread may nest these.
class EngineLock {
public:
    EngineLock();
    ~EngineLock();
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

    static bool IsHeld();
    /// Lets every thread that is already waiting have its turn.
    static void Yield();

    /// For event loops, whose waits are not scopes. Drop gives the lock up however deeply it is
    /// held, and Retake undoes that; either may be repeated. Scopes that begin in between work.
    static void Drop();
    static void Retake();

private:
    bool m_wasHeld;
};

/// Gives the lock up for a scope, if this thread holds it.
class EngineUnlock {
public:
    EngineUnlock();
    ~EngineUnlock();
    EngineUnlock(const EngineUnlock&) = delete;
    EngineUnlock& operator=(const EngineUnlock&) = delete;

private:
    bool m_wasHeld;
};

}  // namespace kep
