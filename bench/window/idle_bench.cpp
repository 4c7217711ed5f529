// The simulated machine left standing, as an operator leaves it: kep started as its own program on
// the demo installation of the simulated machine, its window shown, no run. It takes less than a
// hundredth of a core over a minute of the real clock.
#include <benchmark/benchmark.h>

#include <chrono>

#include "limit.h"
#include "tests/kit/platform/demo_installation.h"
#include "tests/kit/platform/temp_installation.h"
#include "tests/kit/process/kep_process.h"

namespace kep {
namespace {

using namespace std::chrono_literals;

void SimulatedMachineIdles(benchmark::State& state) {
    IdleCost idle{.failure = "not measured"};
    for (auto _ : state) {
        const TempInstallation home;
        if (!MakeDemo(KEP_MAKE_DEMO, KEP_SHARE, home.Path(), "--machine")) {
            state.SkipWithError("the simulated machine's installation could not be made");
            break;
        }
        idle = MeasureIdle(KEP_PROGRAM, home.Path(), 15s, 60s);
        if (!idle.failure.empty()) {
            state.SkipWithError(idle.failure.c_str());
            break;
        }
    }
    if (idle.failure.empty())
        state.counters["% of a core"] = 100 * idle.shareOfACore;
}
BENCHMARK(SimulatedMachineIdles)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

const Ceiling kIdlesOnAHundredth{"SimulatedMachineIdles", "% of a core", 1};

}  // namespace
}  // namespace kep
