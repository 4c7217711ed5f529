// A thread whose waits (clock.h) end when it is asked to stop, and which virtual time waits for.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace kep {

class Worker {
public:
    /// Starts at once. `name`, 15 characters at most, shows in debuggers. Throws
    /// std::system_error when the system cannot make the thread.
    Worker(std::string name, std::function<void()> body);
    /// Asks it to stop and joins it.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void RequestStop();
    /// A wait like any other: the engine lock is given up and the window is served.
    void Join();
    bool IsDone() const { return m_done; }
    bool IsCurrentThread() const { return m_thread.get_id() == std::this_thread::get_id(); }

    /// The next worker made anywhere fails to start, as it would on a system out of threads.
    static void FailNextStart();

private:
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

/// A thread that virtual time does not wait for, so one that waits only on its own descriptors.
/// Throws std::system_error when the system cannot make it, as a Worker does.
std::thread StartUncountedThread(std::function<void()> body);
/// The next uncounted thread made anywhere fails to start, as it would on a system out of
/// threads; workers start as ever.
void FailNextUncountedStart();

}  // namespace kep
