// A program with a datum frame in every block costs the same per line however long it grows, in
// teaching and in running: each frame's conversion reaches machine coordinates in one step.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "limit.h"
#include "stored_picture.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr int kHoleOffset = 125;   ///< pixels from the image centre to each hole's centre
constexpr ToolSize kRing{25, 50};  ///< about the hole's edge, at 37.5 pixels

/// A workstation that looks at a stored picture of two holes side by side.
struct TwoHolesOnAStoredPicture {
    TwoHolesOnAStoredPicture() { LookAtStoredPicture(ws, still); }

    /// A Circle from one hit of the circle tool laid over the hole that far right of centre.
    std::string TeachCircle(int offset) {
        PlaceTool(ws, ToolType::Circle, {ws.engine.GetImageCenter() + Point{offset, 0}, kRing});
        return TeachCircleFromTool(ws);
    }

    /// Both holes, a frame through them and their distance, shown and judged.
    void TeachBlock() {
        const std::string first = TeachCircle(-kHoleOffset);
        const std::string second = TeachCircle(kHoleOffset);
        ws.TeachShownStep(StepKind::Frame, {first, second}, 0.0);
        ws.TeachShownStep(StepKind::MeasureDistance, {first, second}, 0.05_mm);
    }

    void Teach(std::int64_t lines) {
        while (ws.engine.GetTotal() < lines)
            TeachBlock();
        if (ws.engine.GetTotal() != lines)
            throw std::runtime_error{"The program is not of whole blocks"};
    }

    CDibImage still;
    Workstation ws{Part{}.Disc({-1.25_mm, 0.0}, 0.75_mm).Disc({1.25_mm, 0.0}, 0.75_mm)};
};

void TeachFramedProgram(benchmark::State& state) {
    for ([[maybe_unused]] auto teaching : state) {
        state.PauseTiming();
        auto station = std::make_unique<TwoHolesOnAStoredPicture>();
        state.ResumeTiming();
        station->Teach(state.range(0));
        state.PauseTiming();
        station.reset();
        state.ResumeTiming();
    }
}

void RunFramedProgram(benchmark::State& state) {
    TwoHolesOnAStoredPicture station;
    station.Teach(state.range(0));
    for ([[maybe_unused]] auto run : state) {
        if (!station.ws.Run())
            state.SkipWithError("the run stopped");
    }
}

// A pass of 100,000 lines takes seconds, a pass of 1,000 a few milliseconds: by the wall clock the
// long one would never run alone on a busy machine while the short ones find its quiet moments. So
// the lengths are compared by the processor time of the benchmark's thread, which does the whole
// teach and run, and each is timed over at least two and a half seconds.
void AtEachLength(benchmark::internal::Benchmark* lengths) {
    constexpr double kSecondsEach = 2.5;
    lengths->Arg(1'000)->Arg(10'000)->Arg(100'000)->MinTime(kSecondsEach);
    lengths->Unit(benchmark::kMillisecond);
}
BENCHMARK(TeachFramedProgram)->Apply(AtEachLength);
BENCHMARK(RunFramedProgram)->Apply(AtEachLength);

const Limit kTeachFramedScales{"TeachFramedProgram/10000", "TeachFramedProgram/1000", 11.0,
                               Limit::Clock::Cpu};
const Limit kTeachFramedScalesFurther{"TeachFramedProgram/100000", "TeachFramedProgram/10000", 11.0,
                                      Limit::Clock::Cpu};
const Limit kRunFramedScales{"RunFramedProgram/10000", "RunFramedProgram/1000", 11.0,
                             Limit::Clock::Cpu};
const Limit kRunFramedScalesFurther{"RunFramedProgram/100000", "RunFramedProgram/10000", 11.0,
                                    Limit::Clock::Cpu};

}  // namespace
}  // namespace kep
