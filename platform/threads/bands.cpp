#include "platform/threads/bands.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/threads/worker.h"

namespace kep {
namespace {

thread_local bool t_inBand = false;
std::atomic<int> g_serial = 0;

/// The processors that the process may run on.
unsigned Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1U, std::thread::hardware_concurrency());
}

/// One thread for each core but the caller's, started on first use and joined at exit. One set of
/// bands is out at a time; a caller that finds the pool busy runs its own bands.
class BandPool {
public:
    static BandPool& Get() {
        static BandPool pool;
        return pool;
    }

    ~BandPool() {
        {
            const std::scoped_lock lock{m_mutex};
            m_closing = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    int Threads() const { return static_cast<int>(m_threads.size()) + 1; }

    /// False when the pool is busy with another caller's bands or has no threads.
    bool Run(int count, const std::function<void(int)>& work) {
        if (m_threads.empty() || m_claimed.exchange(true))
            return false;
        std::unique_lock lock{m_mutex};
        m_work = &work;
        m_count = count;
        m_next = 0;
        m_busy = 1;
        m_errors.assign(static_cast<std::size_t>(count), nullptr);
        ++m_round;
        lock.unlock();
        // As many threads as there are bands for, the caller being one.
        for (int n = std::min(count - 1, static_cast<int>(m_threads.size())); n > 0; --n)
            m_wake.notify_one();

        TakeBands();

        lock.lock();
        m_done.wait(lock, [&] { return m_busy == 0; });
        m_work = nullptr;
        std::vector<std::exception_ptr> errors = std::move(m_errors);
        lock.unlock();
        m_claimed = false;
        for (const std::exception_ptr& error : errors) {
            if (error)
                std::rethrow_exception(error);
        }
        return true;
    }

private:
    BandPool() {
        const unsigned cores = Processors();
        for (unsigned i = 1; i < cores; ++i) {
            try {
                m_threads.push_back(StartUncountedThread([this] { Serve(); }));
            } catch (const std::system_error&) {
                break;  // fewer threads share the bands
            }
        }
    }

    void Serve() {
        pthread_setname_np(pthread_self(), "picture band");
        t_inBand = true;
        std::uint64_t seen = 0;
        std::unique_lock lock{m_mutex};
        while (true) {
            m_wake.wait(lock, [&] { return m_closing || (m_work != nullptr && m_round != seen); });
            if (m_closing)
                return;
            seen = m_round;
            ++m_busy;
            lock.unlock();
            TakeBands();
            lock.lock();
        }
    }

    /// Takes bands in turn until none are left. A thread is counted busy, under the mutex, before
    /// it comes here, so that the set is not closed under it.
    void TakeBands() {
        const bool wasInBand = std::exchange(t_inBand, true);
        for (int band = m_next++; band < m_count; band = m_next++) {
            try {
                (*m_work)(band);
            } catch (...) {
                m_errors[static_cast<std::size_t>(band)] = std::current_exception();
            }
        }
        t_inBand = wasInBand;
        const std::scoped_lock lock{m_mutex};
        if (--m_busy == 0)
            m_done.notify_all();
    }

    std::atomic<bool> m_claimed = false;  ///< by the caller whose bands are out
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int)>* m_work = nullptr;
    int m_count = 0;
    std::atomic<int> m_next = 0;
    int m_busy = 0;  ///< threads taking bands of the current set
    std::uint64_t m_round = 0;
    std::vector<std::exception_ptr> m_errors;
    bool m_closing = false;
};

void RunHere(int count, const std::function<void(int)>& work) {
    for (int band = 0; band < count; ++band)
        work(band);
}

}  // namespace

void ForEachBand(int count, const std::function<void(int)>& work) {
    if (count <= 0)
        return;
    if (count == 1 || t_inBand || g_serial > 0 || !BandPool::Get().Run(count, work))
        RunHere(count, work);
}

int BandThreads() {
    return g_serial > 0 ? 1 : BandPool::Get().Threads();
}

SerialBands::SerialBands() {
    ++g_serial;
}

SerialBands::~SerialBands() {
    --g_serial;
}

int BandsFor(int total, int least) {
    return std::clamp(total / std::max(1, least), 1, BandThreads());
}

}  // namespace kep
