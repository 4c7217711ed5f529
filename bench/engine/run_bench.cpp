// A run must cost the same per step however long the program is, results and output included.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/steps/flow/condition_step.h"
#include "engine/steps/function_feature.h"
#include "limit.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

/// Files a result without measuring, so that the time is that of the run itself.
class FilingStep : public CFunctionFeature {
public:
    explicit FilingStep(CEngine& engine) : CFunctionFeature{engine, StepKind::MeasureDistance} {}

    bool Run(CItem& item, RUN_STRUCT&) override {
        CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, 0.5004, 0.5, 0.001, 0.001};
        result.m_strName = item.m_strName;
        item.SetSucceeded(Engine().CalTolerance(result));
        Engine().AddResult(result);
        return true;
    }
};

/// A measurement, and another that is skipped if that one has passed.
void AddBlock(CEngine& engine) {
    const auto add = [&](StepKind kind) -> CItem& {
        const std::string name = engine.AssignItemName(NameSlot::Distance);
        return *engine.GetItem(engine.AddItem({.m_strName = name, .m_wKind = kind}));
    };
    const CItem& measurement = add(StepKind::MeasureDistance);
    CItem& branch = add(StepKind::If);
    branch.m_arrName = {measurement.m_strName};
    ConditionStep{branch}.SetCategory(OperandCategory::Measurement);
    ConditionStep{branch}.SetTest(ConditionTest::Fails);
    add(StepKind::MeasureDistance);
    add(StepKind::Endif);
}

void RunSteps(benchmark::State& state) {
    Workstation ws;
    ws.engine.RegisterFeature(std::make_unique<FilingStep>(ws.engine));
    ws.Control().outputFile = 0x100;
    ws.Control().outputSpc = 1;
    while (ws.engine.GetTotal() < state.range(0))
        AddBlock(ws.engine);

    for ([[maybe_unused]] auto run : state) {
        if (!ws.Run())
            state.SkipWithError("the run stopped");
    }
}
BENCHMARK(RunSteps)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);
const Limit kRunScales{"RunSteps/10000", "RunSteps/1000", 12.0};

}  // namespace
}  // namespace kep
