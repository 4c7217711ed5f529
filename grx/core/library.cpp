/*
 * Holds two settings that the whole library shares: whether it is initialized, which Run asks
 * before it does any work, and how many processors to use. GRX_Initialize must therefore come
 * before the exports that go through Run. GRX_MultiProcessor takes a count as given or, for 0,
 * finds one by timing trials with more and more threads until one is no faster.
 */
#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

#include "grx/core/image.h"
#include "platform/scope_exit.h"
#include "platform/threads/clock.h"
#include "platform/threads/worker.h"
#include "platform/ui/desktop.h"

using namespace kep;
using namespace kep::grx;

namespace {

std::atomic<bool> g_initialized = false;
std::atomic<int> g_processorsInUse = 1;

/// About what a gradient costs, over every `step`th row.
void Workload(int step, Size size) {
    constexpr int kRounds = 101;
    std::vector<float> magnitude(size.width);
    std::vector<float> direction(size.width);
    for (int round = 0; round < kRounds; ++round) {
        for (int row = step; row < size.height; row += step) {
            std::ranges::fill(magnitude, std::abs(direction.back()) + static_cast<float>(row));
            std::ranges::fill(direction, std::atan2(magnitude.front(), static_cast<float>(round)));
        }
    }
}

/// A trial that cannot have all its threads is not timed: the system is out of a resource.
Milliseconds Trial(int threads, Size size) {
    const TimePoint start = Now();
    {
        std::vector<std::thread> workers;
        // Without this, push_back could throw while it holds a running thread, and destroying a
        // joinable std::thread ends the program.
        workers.reserve(threads);
        // Declared after `workers`, so it runs before they are destroyed, on success and on
        // failure, and the clock below is read when the last thread is done.
        const ScopeExit joinAll{[&workers] {
            for (std::thread& worker : workers)
                worker.join();
        }};
        try {
            for (int i = 1; i <= threads; ++i)
                workers.push_back(StartUncountedThread([i, size] { Workload(i, size); }));
        } catch (const std::system_error&) {
            // Run does not catch std::system_error, so it is turned into a Failure here.
            throw Failure{GRX_NO_MEMORY};
        }
    }
    const Milliseconds time = Since(start);
    ShowMessage(fmt::format("num threads = {}     time = {}", threads, time.count()));
    return time;
}

int BenchmarkThreadCount(Size size) {
    constexpr int kMostThreads = 2048;
    Require(Picture::IsValidSize(size), GRX_NO_MEMORY);
    int best = 1;
    // The bound of height - 1 leaves each thread at least one row, as thread i starts at row i. If
    // 1 to 4 threads take 40, 25, 22 and 24 ms, the loop stops at the fourth trial and 3 is
    // returned. A tie stops it too.
    for (Milliseconds bestTime = Trial(1, size); best < std::min(kMostThreads, size.height - 1);
         ++best) {
        const Milliseconds time = Trial(best + 1, size);
        if (time >= bestTime)
            break;
        bestTime = time;
    }
    return best;
}

/// Writes the error only when there is one.
int WhenInitialized(int value, int* error) {
    if (g_initialized)
        return value;
    Report(error, GRX_NOT_INITIALIZED);
    return 0;
}

}  // namespace

int GRX_Initialize() {
    // Not through Run, which would refuse it. Calls are not counted: a single shutdown undoes them
    // all.
    g_initialized = true;
    return GRX_OK;
}

int GRX_IsLibraryInitialized() {
    return g_initialized;
}

int GRX_Shutdown() {
    // Destroy images before this, as GRX_DestroyImageBuffer goes through Run and is refused
    // afterwards. Exports already at work are not waited for.
    return Run([] { g_initialized = false; });
}

float GRX_GetVersion() {
    return g_initialized ? 2.1F : 0.0F;
}

int GRX_MultiProcessor(int count, int width, int height) {
    return Run([&] {
        Require(count >= 0 && width >= kLeastSide && height >= kLeastSide, GRX_OUT_OF_RANGE);
        g_processorsInUse = count;
        if (count == 0)
            g_processorsInUse = BenchmarkThreadCount({width, height});
    });
}

int GRX_GetNumberOfPhysicalProcessors(int* error) {
    // hardware_concurrency gives 0 when the number cannot be told.
    return WhenInitialized(static_cast<int>(std::thread::hardware_concurrency()), error);
}

int GRX_GetNumberOfProcessorsBeingUsed(int* error) {
    return WhenInitialized(g_processorsInUse, error);
}
