#include "platform/threads/bands.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/threads/worker.h"

namespace kep {
namespace {

thread_local bool t_inBand = false;
std::atomic<int> g_serial = 0;

/// How long the caller watches for its last bands to be done before it sleeps until they are.
constexpr auto kWatchLastBands = std::chrono::microseconds{100};

/// A short wait in a loop that watches for a change.
void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

/// The processors that the process may run on.
unsigned Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1U, std::thread::hardware_concurrency());
}

/// One thread for each processor but the caller's, started on first use and joined at exit. Each
/// sleeps on its own condition until it is handed a set of bands. Bands are claimed one at a time
/// from a word that holds the set's number with the next band, so that a thread woken late, when
/// the set is done, claims nothing from it, and the caller waits only for bands under way, never
/// for a thread still to be scheduled. One set is out at a time; a caller that finds the pool busy
/// runs its own bands.
class BandPool {
public:
    static BandPool& Get() {
        static BandPool pool;
        return pool;
    }

    ~BandPool() {
        for (const std::unique_ptr<Helper>& helper : m_helpers) {
            {
                const std::scoped_lock lock{helper->mutex};
                helper->closing = true;
            }
            helper->wake.notify_one();
        }
        for (const std::unique_ptr<Helper>& helper : m_helpers)
            helper->thread.join();
    }

    int Threads() const { return static_cast<int>(m_helpers.size()) + 1; }

    /// False when the pool is busy with another caller's bands or has no threads.
    bool Run(int count, const std::function<void(int)>& work) {
        if (m_helpers.empty() || m_claimed.exchange(true))
            return false;
        const std::uint64_t set = (m_next >> 32) + 1;
        m_next = set << 32 | kClosed;  // no late thread claims from the last set
        m_work = &work;
        m_count = count;
        m_finished = 0;
        m_errors.assign(static_cast<std::size_t>(count), nullptr);
        m_next = set << 32;
        // As many helpers as there are bands for, the caller taking bands too. Waking a thread
        // costs the caller more than a small band: once the helpers woken first have claimed
        // every band, the rest sleep on.
        const auto helpers = std::min(static_cast<std::size_t>(count - 1), m_helpers.size());
        for (std::size_t n = 0; n < helpers && !AllClaimed(set); ++n) {
            Helper& helper = *m_helpers[n];
            {
                const std::scoped_lock lock{helper.mutex};
                helper.set = set;
            }
            helper.wake.notify_one();
        }

        TakeBands(set);
        // The last bands are usually done within the time it takes to wake a sleeping thread.
        const auto until = std::chrono::steady_clock::now() + kWatchLastBands;
        for (int n = 1; m_finished != count; ++n) {
            if (n % 16 != 0) {
                Pause();
                continue;
            }
            // A band's thread may be waiting for this processor.
            std::this_thread::yield();
            if (std::chrono::steady_clock::now() > until)
                break;
        }
        {
            std::unique_lock lock{m_doneMutex};
            m_done.wait(lock, [&] { return m_finished == count; });
        }
        const std::vector<std::exception_ptr> errors = std::move(m_errors);
        m_claimed = false;
        for (const std::exception_ptr& error : errors) {
            if (error)
                std::rethrow_exception(error);
        }
        return true;
    }

private:
    static constexpr std::uint64_t kClosed = 0xFFFF'FFFF;

    struct Helper {
        std::mutex mutex;
        std::condition_variable wake;
        std::uint64_t set = 0;  ///< the set of bands handed over, 0 for none
        bool closing = false;
        std::thread thread;
    };

    BandPool() {
        const unsigned processors = Processors();
        for (unsigned i = 1; i < processors; ++i) {
            auto helper = std::make_unique<Helper>();
            try {
                helper->thread = StartUncountedThread([this, &helper = *helper] { Serve(helper); });
            } catch (const std::system_error&) {
                break;  // fewer threads share the bands
            }
            m_helpers.push_back(std::move(helper));
        }
    }

    void Serve(Helper& helper) {
        pthread_setname_np(pthread_self(), "picture band");
        t_inBand = true;
        while (true) {
            std::uint64_t set = 0;
            {
                std::unique_lock lock{helper.mutex};
                helper.wake.wait(lock, [&] { return helper.set != 0 || helper.closing; });
                if (helper.closing)
                    return;
                set = std::exchange(helper.set, 0);
            }
            TakeBands(set);
        }
    }

    /// Whether every band of `set` has been taken.
    bool AllClaimed(std::uint64_t set) const {
        const std::uint64_t next = m_next;
        return next >> 32 != set || static_cast<std::int64_t>(next & kClosed) >= m_count;
    }

    /// The next band of `set`, if it has one left.
    std::optional<int> Claim(std::uint64_t set) {
        std::uint64_t next = m_next;
        while (true) {
            const auto band = static_cast<std::int64_t>(next & kClosed);
            // The count is that of this set as long as the set's word is unchanged.
            if (next >> 32 != set || next == (set << 32 | kClosed) || band >= m_count)
                return std::nullopt;
            if (m_next.compare_exchange_weak(next, next + 1))
                return static_cast<int>(band);
        }
    }

    /// Takes bands of `set` in turn until none are left.
    void TakeBands(std::uint64_t set) {
        const bool wasInBand = std::exchange(t_inBand, true);
        while (const std::optional<int> band = Claim(set)) {
            try {
                (*m_work)(*band);
            } catch (...) {
                m_errors[static_cast<std::size_t>(*band)] = std::current_exception();
            }
            if (++m_finished == m_count) {
                // Taken, so that the caller cannot miss the wake between its test and its wait.
                { const std::scoped_lock lock{m_doneMutex}; }
                m_done.notify_one();
            }
        }
        t_inBand = wasInBand;
    }

    std::vector<std::unique_ptr<Helper>> m_helpers;
    std::atomic<bool> m_claimed = false;  ///< by the caller whose bands are out
    /// The set's number above, its next band below.
    std::atomic<std::uint64_t> m_next = 0;
    std::atomic<const std::function<void(int)>*> m_work = nullptr;
    std::atomic<int> m_count = 0;
    std::atomic<int> m_finished = 0;  ///< bands of the set done
    std::vector<std::exception_ptr> m_errors;
    std::mutex m_doneMutex;
    std::condition_variable m_done;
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
