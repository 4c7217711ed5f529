// Programs run on a stored picture, against the same tools measuring without a program around
// them: a program of tool steps may add at most a third to the tools' own time, and a taught
// program of tools, circles, circle measurements and distances at most a ninth, so that the
// engine's share of it stays under a tenth.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "limit.h"
#include "platform/drawing/view_window.h"
#include "stored_picture.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr ToolSize kAboutTheEdge{60, 140};

/// A workstation that looks at a stored picture of a disc, the circle tool laid over its edge.
/// The stage is empty, so only the picture has the disc. The picture is shown on a window that is
/// painted between two ticks of a run, as the image view is: drawn anew when that was asked for,
/// the active tool with it, at most once a refresh of a 60 Hz screen.
struct OnAStoredPicture {
    OnAStoredPicture() {
        LookAtStoredPicture(ws, still);
        PlaceTool(ws, ToolType::Circle, {ws.engine.GetImageCenter(), kAboutTheEdge});
        ws.engine.Vision()->SetWnd(&window);
        ws.betweenTicks = [this] { Paint(); };
    }
    ~OnAStoredPicture() { ws.engine.Vision()->SetWnd(nullptr); }
    OnAStoredPicture(const OnAStoredPicture&) = delete;
    OnAStoredPicture& operator=(const OnAStoredPicture&) = delete;

    /// Teaches a Circle from one hit of the circle tool as it lies.
    std::string TeachCircle() { return TeachCircleFromTool(ws); }

    /// The picture itself is the window's to copy, and is not the engine's time.
    void Paint() {
        const auto now = std::chrono::steady_clock::now();
        if (!window.IsRedrawAsked() || now - lastDraw < kRefresh)
            return;
        lastDraw = now;
        window.TakeRedraw();
        ws.engine.ShowTool();
    }
    /// Once the run has ended, the picture asked for last is drawn at once.
    void PaintAfterTheRun() {
        if (window.TakeRedraw())
            ws.engine.ShowTool();
    }

    static constexpr std::chrono::duration<double> kRefresh{1 / 60.0};
    std::chrono::steady_clock::time_point lastDraw;
    CDibImage still;
    Workstation ws{Part{}.Disc({0.003_mm, 0.004_mm}, 2.0_mm)};
    ViewWindow window{ws.engine.GetCameraImageSize(), {.show = [] {}, .redraw = [] {}}};
};

/// Each block of the taught program holds two searches of the circle tool in four lines.
constexpr int kLinesPerBlock = 4;
constexpr int kSearchesPerBlock = 2;

/// A run and its tools alone differ by a twentieth, less than what a busy machine moves one
/// repetition: each is timed by the fastest of more repetitions than the others, taken in turns
/// with them, so that both meet a quiet moment.
constexpr int kRepetitions = 9;

void ToolsAlone(benchmark::State& state) {
    OnAStoredPicture station;
    for ([[maybe_unused]] auto run : state) {
        for (int tool = 0; tool < state.range(0); ++tool) {
            if (!station.ws.engine.ProcessTool())
                state.SkipWithError("no circle");
        }
    }
}
BENCHMARK(ToolsAlone)
    ->Arg(1'000)
    ->Arg(1'000 / kLinesPerBlock * kSearchesPerBlock)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond);

void RunToolSteps(benchmark::State& state) {
    OnAStoredPicture station;
    Workstation& ws = station.ws;
    while (ws.engine.GetTotal() < state.range(0))
        ws.TeachActiveTool();
    for ([[maybe_unused]] auto run : state) {
        if (!ws.Run())
            state.SkipWithError("the run stopped");
        station.PaintAfterTheRun();
    }
}
BENCHMARK(RunToolSteps)->Arg(1'000)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);

/// A program as an operator teaches one, block by block: a Tool step of the circle tool, a Circle
/// from one hit of it, its diameter shown and judged, and its distance from the last block's
/// circle shown and judged.
void RunTaughtProgram(benchmark::State& state) {
    OnAStoredPicture station;
    Workstation& ws = station.ws;
    std::string last;
    while (ws.engine.GetTotal() < state.range(0)) {
        ws.TeachActiveTool();
        const std::string circle = station.TeachCircle();
        ws.TeachShownStep(StepKind::MeasureCircle, {circle}, 0.05_mm);
        ws.TeachShownStep(StepKind::MeasureDistance,
                          last.empty() ? std::vector{circle} : std::vector{last, circle}, 0.01_mm);
        last = circle;
    }
    if (ws.engine.GetTotal() != state.range(0))
        state.SkipWithError("the program is not of whole blocks");
    for ([[maybe_unused]] auto run : state) {
        if (!ws.Run())
            state.SkipWithError("the run stopped");
        station.PaintAfterTheRun();
    }
}
BENCHMARK(RunTaughtProgram)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Repetitions(kRepetitions)
    ->Unit(benchmark::kMillisecond);

const Limit kEngineShareUnderAQuarter{"RunToolSteps/1000", "ToolsAlone/1000", 4.0 / 3.0};
// Under a tenth of the run outside the tools' searches: at most 10/9 of the searches alone.
const Limit kTaughtProgramShareUnderATenth{"RunTaughtProgram/1000", "ToolsAlone/500", 10.0 / 9.0};
const Limit kTaughtProgramScales{"RunTaughtProgram/10000", "RunTaughtProgram/1000", 10.5};

}  // namespace
}  // namespace kep
