#include <string>

#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "limit.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

/// One repeat, from the first result filed to the statistics, the data file and the exchange file.
void FileAndOutputResults(benchmark::State& state) {
    TempInstallation installation;
    CEngine engine;
    engine.SetPath(installation / "Settings");
    engine.SetSystem(500);
    engine.SetMode(WorkMode::Run);
    CONTROL_STRUCT& control = engine.GetControl();
    control.outputFile = 0x100;
    control.outputSpc = control.doStat = 1;

    CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, 0.5004, 0.5, 0.001, 0.001};
    for ([[maybe_unused]] auto repeat : state) {
        engine.ClearResults();
        engine.ClearStat();
        for (int n = 0; n < state.range(0); ++n) {
            result.m_strName = "Size" + std::to_string(n);
            engine.CalTolerance(result);
            engine.AddResult(result);
        }
        engine.ProcessTurboResults();
        engine.CalculateStat();
    }
}
// Each repetition starts a fresh engine, and its first pass is the slowest: in half a second ten
// thousand results get one pass, a thousand get ten. Two seconds give both sizes several passes.
BENCHMARK(FileAndOutputResults)
    ->Arg(1'000)
    ->Arg(10'000)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);
const Limit kOutputScales{"FileAndOutputResults/10000", "FileAndOutputResults/1000", 12.0};

}  // namespace
}  // namespace kep
