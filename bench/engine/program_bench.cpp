// Teaching and looking up steps must cost the same per step however long the program is.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "limit.h"

namespace kep {
namespace {

std::vector<std::string> AddPoints(CEngine& engine, std::int64_t count) {
    std::vector<std::string> names;
    while (engine.GetTotal() < count) {
        names.push_back(engine.AssignItemName(NameSlot::Point));
        engine.AddItem({.m_strName = names.back(), .m_wKind = StepKind::Point});
    }
    return names;
}

void FindEach(const CEngine& engine, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        benchmark::DoNotOptimize(engine.GetItem(engine.FindItem(name)));
}

/// Every iteration teaches as many steps, in programs of the given length, so that both lengths
/// meet the caches alike: one short program taught over and over would stay in them.
constexpr std::int64_t kStepsTaught = 10'000;

void AddAndFindSteps(benchmark::State& state) {
    const std::int64_t length = state.range(0);
    std::vector<std::unique_ptr<CEngine>> engines;
    for (auto _ : state) {
        // Making and discarding the engines is not part of teaching.
        state.PauseTiming();
        while (std::ssize(engines) < kStepsTaught / length)
            engines.push_back(std::make_unique<CEngine>());
        state.ResumeTiming();
        for (const std::unique_ptr<CEngine>& engine : engines)
            FindEach(*engine, AddPoints(*engine, length));
        state.PauseTiming();
        engines.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(AddAndFindSteps)->Arg(1'000)->Arg(10'000);
// A step costs the same in a long program as in a short one, give or take a fifth.
const Limit kProgramScales{"AddAndFindSteps/10000", "AddAndFindSteps/1000", 1.2};

void FindSteps(benchmark::State& state) {
    CEngine engine;
    const std::vector<std::string> names = AddPoints(engine, state.range(0));
    for (auto _ : state)
        FindEach(engine, names);
}
BENCHMARK(FindSteps)->Arg(1'000)->Arg(10'000);
// On its own a look-up is so short that the caches show. A search through the lines would give 100.
const Limit kFindScales{"FindSteps/10000", "FindSteps/1000", 20.0};

}  // namespace
}  // namespace kep
