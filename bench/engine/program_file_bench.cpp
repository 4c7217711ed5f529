#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/records/item_array.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_array.h"
#include "limit.h"
#include "platform/files/files.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

/// Tool steps, each followed by a measurement of it.
struct LongProgram {
    explicit LongProgram(std::int64_t steps) {
        for (std::uint32_t n = 1; n <= steps / 2; ++n) {
            CItem tool;
            tool.m_strName = "Circle" + std::to_string(n);
            tool.m_wKind = StepKind::Tool;
            tool.m_dwTool = n;
            tool.Set({KindBit::Point, KindBit::Circle, KindBit::ImageTool});
            engine.GetProgramTools().SetAt(n, {});
            engine.GetProgramItems().AddItem(tool);

            CItem size;
            size.m_strName = "Size" + std::to_string(n);
            size.m_wKind = StepKind::MeasureCircle;
            size.m_arrName = {tool.m_strName};
            size.m_arrResult.resize(1);
            engine.GetProgramItems().AddItem(size);
        }
    }

    TempInstallation home;
    std::filesystem::path file = home / "Program/long.prg";
    CEngine engine;
};

void SaveProgram(benchmark::State& state) {
    LongProgram program{state.range(0)};
    for (auto _ : state) {
        if (!program.engine.FileSave(program.file))
            state.SkipWithError("not saved");
    }
}
BENCHMARK(SaveProgram)->Arg(1'000)->Arg(10'000)->Arg(100'000);
// By processor time: each save waits twice for the disk, which hides the serialising.
const Limit kSaveScales{"SaveProgram/10000", "SaveProgram/1000", 12.0, Limit::Clock::Cpu};
const Limit kSaveScalesFurther{"SaveProgram/100000", "SaveProgram/10000", 12.0, Limit::Clock::Cpu};

/// The most memory that the process has held since it was last reset, in megabytes.
class PeakMemory {
public:
    PeakMemory() { Reset(); }

    void Reset() { std::ofstream{"/proc/self/clear_refs"} << "5"; }

    double Megabytes() const {
        std::ifstream status{"/proc/self/status"};
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmHWM:"))
                return std::stod(line.substr(line.find_first_of("0123456789"))) / 1024;
        }
        return 0;
    }
};

/// The page faults of the process so far that the disk did not serve.
long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

/// Why an open failed: the system's cause, or none where the file was read and refused.
std::string OpenFailure(int error) {
    return error == 0 ? "the file was read and refused" : std::strerror(error);
}

/// Each open replaces a program of the same size, which it keeps until the new one is read.
void OpenProgram(benchmark::State& state) {
    LongProgram program{state.range(0)};
    if (!program.engine.FileSave(program.file))
        return state.SkipWithError(("not saved: " + FileErrorText(errno)).c_str());
    PeakMemory peak;
    const long faultsBefore = PageFaults();
    for (auto _ : state) {
        errno = 0;
        if (!program.engine.FileOpen(program.file))
            state.SkipWithError(("not opened: " + OpenFailure(errno)).c_str());
    }
    state.counters["faults"] = benchmark::Counter(static_cast<double>(PageFaults() - faultsBefore),
                                                  benchmark::Counter::kAvgIterations);
    state.counters["peak MB"] = peak.Megabytes();
}
BENCHMARK(OpenProgram)->Arg(1'000)->Arg(10'000)->Arg(100'000);
const Limit kOpenScales{"OpenProgram/10000", "OpenProgram/1000", 12.0};
const Limit kOpenScalesFurther{"OpenProgram/100000", "OpenProgram/10000", 12.0};

}  // namespace
}  // namespace kep
