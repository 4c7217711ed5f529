// Writing a pass's results to the data file costs at most four times making their rows: the file
// is found once, however many rows go to it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "limit.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

/// An engine of the installation with the data file on, in the result folder as set up.
struct WithADataFile {
    WithADataFile() {
        engine.SetPath(installation / "Settings");
        engine.SetSystem(500);
        engine.SetMode(WorkMode::Run);
        engine.GetControl().outputFile = 0x100;
    }

    /// So many results, as a run files them.
    void File(std::int64_t results) {
        engine.ClearResults();
        CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, 0.5004, 0.5, 0.001, 0.001};
        for (std::int64_t n = 0; n < results; ++n) {
            result.m_strName = "Size" + std::to_string(n);
            engine.CalTolerance(result);
            engine.AddResult(result);
        }
    }

    TempInstallation installation;
    CEngine engine;
};

/// The rows of a pass's results, from their being taken for output to the file written.
void WriteDataFileRows(benchmark::State& state) {
    WithADataFile station;
    const std::filesystem::path file = station.installation / "Result/Result.txt";
    for ([[maybe_unused]] auto pass : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        station.File(state.range(0));
        state.ResumeTiming();
        station.engine.ProcessTurboResults();
    }
    if (!std::filesystem::exists(file))
        state.SkipWithError("no data file");
}

/// The same rows made, as the data file gets them, and nothing written.
void MakeDataFileRows(benchmark::State& state) {
    WithADataFile station;
    station.File(state.range(0));
    for ([[maybe_unused]] auto pass : state) {
        for (int index = 0; index < station.engine.GetResultTotal(); ++index) {
            benchmark::DoNotOptimize(
                station.engine.GetStep(FormatTarget::File, *station.engine.GetResult(index)));
        }
    }
}

BENCHMARK(WriteDataFileRows)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(MakeDataFileRows)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// By processor time: the pass's one append waits for the disk.
const Limit kDataFileRowCost{"WriteDataFileRows/1000", "MakeDataFileRows/1000", 4.0,
                             Limit::Clock::Cpu};
const Limit kDataFileRowCostInLongPasses{"WriteDataFileRows/10000", "MakeDataFileRows/10000", 4.0,
                                         Limit::Clock::Cpu};

}  // namespace
}  // namespace kep
