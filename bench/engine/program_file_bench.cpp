#include <string>

#include "engine/core/records/item_array.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_array.h"
#include "limit.h"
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
BENCHMARK(SaveProgram)->Arg(1'000)->Arg(10'000);
// By processor time: each save waits twice for the disk, which hides the serialising.
const Limit kSaveScales{"SaveProgram/10000", "SaveProgram/1000", 12.0, Limit::Clock::Cpu};

void OpenProgram(benchmark::State& state) {
    LongProgram program{state.range(0)};
    const bool saved = program.engine.FileSave(program.file);
    for (auto _ : state) {
        if (!saved || !program.engine.FileOpen(program.file))
            state.SkipWithError("not opened");
    }
}
BENCHMARK(OpenProgram)->Arg(1'000)->Arg(10'000);
const Limit kOpenScales{"OpenProgram/10000", "OpenProgram/1000", 12.0};

}  // namespace
}  // namespace kep
