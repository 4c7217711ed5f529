#include "platform/threads/worker.h"

#include <pthread.h>

#include <system_error>
#include <utility>

#include "platform/scope_exit.h"
#include "platform/threads/clock.h"
#include "platform/threads/timeline.h"

namespace kep {
namespace {
std::atomic<bool> g_failNextWorker = false;
std::atomic<bool> g_failNextUncounted = false;

void ThrowIfStartFails(std::atomic<bool>& failNext) {
    if (failNext.exchange(false))
        throw std::system_error{std::make_error_code(std::errc::resource_unavailable_try_again),
                                "thread"};
}
}  // namespace

void Worker::FailNextStart() {
    g_failNextWorker = true;
}

Worker::Worker(std::string name, std::function<void()> body) {
    // Counted before it exists, or virtual time could run ahead of its first statement.
    Timeline::Get().CountThreads(+1);
    try {
        ThrowIfStartFails(g_failNextWorker);
        m_thread = std::thread{[this, name = std::move(name), body = std::move(body)] {
            pthread_setname_np(pthread_self(), name.c_str());
            Timeline::t_stop = &m_stop;
            Timeline::t_counted = true;
            body();
            m_done = true;
            Timeline::Get().CountThreads(-1);
        }};
    } catch (...) {
        // A thread that never ran must not hold virtual time back.
        Timeline::Get().CountThreads(-1);
        throw;
    }
}

std::thread StartUncountedThread(std::function<void()> body) {
    ThrowIfStartFails(g_failNextUncounted);
    return std::thread{std::move(body)};
}

void FailNextUncountedStart() {
    g_failNextUncounted = true;
}

Worker::~Worker() {
    RequestStop();
    Join();
}

void Worker::RequestStop() {
    m_stop = true;
    Timeline::Get().Interrupt();
}

void Worker::Join() {
    {
        // A worker that joins another must see it end, even when it is being stopped itself.
        const ScopedValue unstoppable{Timeline::t_stop, nullptr};
        WaitUntil([this] { return IsDone(); }, kForever, 1ms);
    }
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace kep
