#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/threads/bands.h"
#include "platform/threads/clock.h"
#include "platform/threads/engine_lock.h"
#include "platform/threads/untimed.h"
#include "platform/threads/worker.h"

namespace kep {
namespace {

TEST(EngineLock, AnEndlessRunCannotStarveAThreadThatWaits) {
    int lines = 0;  // guarded by the lock alone, so ThreadSanitizer checks it too
    const Worker run{"run", [&] {
                         const EngineLock lock;
                         while (!StopRequested()) {
                             ++lines;
                             EngineLock::Yield();
                         }
                     }};

    // With an unfair lock the run takes it straight back, and these turns never come.
    int seen = 0;
    for (int turns = 0; turns < 200;) {
        const EngineLock lock;
        if (std::exchange(seen, lines) != lines)
            ++turns;
    }
}

TEST(EngineLock, IsGivenUpInWaitsAndInNestedEventLoops) {
    const EngineLock outer;
    const EngineLock inner;
    bool ran = false;
    Worker other{"other", [&] {
                     const EngineLock lock;
                     ran = true;
                 }};
    EXPECT_TRUE(WaitUntil([&] { return EngineLock::IsHeld() && ran; }, 60s));

    EngineLock::Drop();
    EngineLock::Drop();
    { const EngineLock event; }
    EXPECT_FALSE(EngineLock::IsHeld());
    EngineLock::Retake();
    EXPECT_TRUE(EngineLock::IsHeld());
}

TEST(VirtualClock, JumpsToTheEarliestWakeUpOfAllThreads) {
    const VirtualClock clock;
    std::atomic<int> hours = 0;
    const Worker chime{"chime", [&] {
                           while (Sleep(1h))
                               ++hours;
                       }};
    EXPECT_TRUE(Sleep(3h + 30min));
    EXPECT_EQ(hours, 3);
    EXPECT_FALSE(WaitUntil([&] { return hours == 5; }, 1h, 7min));
    EXPECT_EQ(clock.Elapsed(), 4h + 30min);
}

/// Keeps the calling thread busy for `real` time, without waiting.
void Spin(std::chrono::milliseconds real) {
    const auto end = std::chrono::steady_clock::now() + real;
    while (std::chrono::steady_clock::now() < end) {
    }
}

// A simulated device's work stands for what the real one does in next to no time: a waiting
// thread lets busy work count once it has waited its real duration, but not untimed work.
TEST(VirtualClock, CountsBusyWorkButNotUntimedWork) {
    const VirtualClock clock;
    const Worker poller{"poller", [] {
                            while (Sleep(10ms)) {
                            }
                        }};
    Spin(100ms);
    EXPECT_GE(clock.Elapsed(), 10ms);
    {
        const Untimed untimed;
        const Milliseconds before = clock.Elapsed();
        Spin(100ms);
        EXPECT_EQ(clock.Elapsed(), before);
    }
}

TEST(Worker, AStopRequestEndsItsWaitWhileTheJoiningThreadIsServed) {
    std::atomic<int> served = 0;
    const ServeWhileWaiting serving{[&] { ++served; }};
    bool sleptThrough = true;
    {
        const Worker sleeper{"sleeper", [&] {
                                 sleptThrough = Sleep(kForever);
                                 while (served == 0)
                                     std::this_thread::yield();
                             }};
    }
    EXPECT_FALSE(sleptThrough);
}

/// As a system out of threads would have it: the start throws, and virtual time goes on as if
/// the thread had never been asked for.
TEST(Worker, OneThatCannotStartThrowsAndHoldsNoTimeBack) {
    const VirtualClock clock;
    Worker::FailNextStart();
    EXPECT_THROW((Worker{"never", [] {}}), std::system_error);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Sleep(30s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);

    std::atomic<bool> ran = false;
    {
        const Worker next{"next", [&] { ran = true; }};
    }
    EXPECT_TRUE(ran) << "only one start fails";
}

TEST(Bands, EachRunsOnceAndTheLowestBandsErrorIsThrownAfterAllHaveRun) {
    std::vector<std::atomic<int>> runs(200);
    ForEachBand(200, [&](int band) {
        // A band of bands runs on its own thread, one after another.
        ForEachBand(3, [&](int) { ++runs[static_cast<std::size_t>(band)]; });
    });
    for (const std::atomic<int>& count : runs)
        EXPECT_EQ(count, 3);

    std::atomic<int> ran = 0;
    const auto fail = [&] {
        ForEachBand(50, [&](int band) {
            ++ran;
            if (band % 10 == 7)
                throw std::runtime_error{std::to_string(band)};
        });
    };
    EXPECT_THROW(
        {
            try {
                fail();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "7");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(ran, 50);

    // Two callers at once: the one that finds the threads busy runs its own bands.
    std::atomic<int> total = 0;
    const auto count = [&] { ForEachBand(1000, [&](int) { ++total; }); };
    std::thread other{count};
    count();
    other.join();
    EXPECT_EQ(total, 2000);
}

}  // namespace
}  // namespace kep
