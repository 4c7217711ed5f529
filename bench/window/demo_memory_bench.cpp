// The README's demo run three thousand times on the window, as the operator runs it: the heap
// that the program holds grows by less than a kilobyte a run, counted from the first run and from
// the thousandth, so that what the first runs set up is not taken for growth.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <map>

#include "limit.h"
#include "tests/kit/app/demo_program.h"

namespace kep {
namespace {

constexpr int kRuns = 3000;

/// What the test below found, for the benchmark that runs it.
std::map<int, HeldMemory> g_held;

class DemoOnTheWindow : public DemoProgramTest {
protected:
    DemoOnTheWindow() : DemoProgramTest{KEP_MAKE_DEMO, KEP_SHARE} {}
    void SetUp() override { StartDemo(); }
};

// The window's fixtures are tests' fixtures: the benchmark runs this one as a test, so that the
// window is made, worked and taken down as in the tests, and a failure in it is reported.
TEST_F(DemoOnTheWindow, RunsAgainAndAgain) {
    g_held = HeldOverRuns(kRuns, &RunsOnTheWindow);
}

void DemoRunsOnTheWindow(benchmark::State& state) {
    for (auto _ : state) {
        g_held.clear();
        GTEST_FLAG_SET(filter, "DemoOnTheWindow.*");
        testing::InitGoogleTest();
        if (RUN_ALL_TESTS() != 0 || !g_held.contains(kRuns)) {
            state.SkipWithError("the demo did not run on the window to its last run");
            break;
        }
    }
    if (!g_held.contains(kRuns))
        return;
    state.counters["bytes a run"] = HeapBytesARun(g_held, 1, kRuns);
    state.counters["bytes a run from run 1000"] = HeapBytesARun(g_held, 1000, kRuns);
    state.counters["heap KB at run 1"] = static_cast<double>(g_held.at(1).heap) / 1024;
    state.counters["heap KB at run 3000"] = static_cast<double>(g_held.at(kRuns).heap) / 1024;
    state.counters["resident KB at run 3000"] =
        static_cast<double>(g_held.at(kRuns).resident) / 1024;
}
BENCHMARK(DemoRunsOnTheWindow)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

const Ceiling kHeldFromTheFirstRun{"DemoRunsOnTheWindow", "bytes a run", 1024};
const Ceiling kHeldFromTheThousandth{"DemoRunsOnTheWindow", "bytes a run from run 1000", 1024};

}  // namespace
}  // namespace kep
