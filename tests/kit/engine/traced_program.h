// Programs of real flow steps around small steps that only leave a trace, run by either driver.
#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devbase/util/text_helpers.h"
#include "engine/steps/flow/condition_step.h"
#include "engine/steps/flow/jump_features.h"
#include "engine/steps/flow/while_step.h"
#include "engine/steps/function_feature.h"
#include "engine/steps/move_task.h"
#include "tests/kit/engine/workstation.h"

namespace kep {

using testing::ElementsAre;
using testing::IsEmpty;

class ScriptedStep : public CFunctionFeature {
public:
    using Body = std::function<bool(CItem&, RUN_STRUCT&)>;

    ScriptedStep(CEngine& engine, StepKind kind, Body body)
        : CFunctionFeature{engine, kind}, m_body{std::move(body)} {}

    StepCategory IsKind() const override { return CategoryOf(IsA()); }
    bool Run(CItem& item, RUN_STRUCT& run) override { return m_body(item, run); }

private:
    Body m_body;
};

enum class Driver { Timer, Thread };

class TracedProgram : public testing::Test {
protected:
    /// The run thread is offered only on the models below 100.
    explicit TracedProgram(Driver driver = Driver::Timer)
        : ws{{}, {.model = driver == Driver::Thread ? 30 : 3000}} {
        ws.Control().turboRun = ws.window.options.allowRunThread = driver == Driver::Thread;
        for (const StepKind kind : {StepKind::Comment, StepKind::Circle, StepKind::Imaging})
            Serve(kind, [this](CItem& item, RUN_STRUCT& run) { return Mark(item, run); });
        Serve(StepKind::Tool, [this](CItem& item, RUN_STRUCT& run) { return Look(item, run); });
    }

    /// The threads use the members below.
    ~TracedProgram() override { engine.StopRunThread(); }

    void Serve(StepKind kind, ScriptedStep::Body body) {
        engine.RegisterFeature(std::make_unique<ScriptedStep>(engine, kind, std::move(body)));
    }

    CItem& Add(StepKind kind, std::string name = {}) {
        if (name.empty())
            name = fmt::format("line{}", engine.GetTotal());
        return *engine.GetItem(engine.AddItem({.m_strName = std::move(name), .m_wKind = kind}));
    }

    /// Leaves its name in the trace, with the loop offset if there is one, and does `action`.
    CItem& AddMark(const std::string& name, std::function<bool(CItem&)> action = {}) {
        actions[name] = std::move(action);
        return Add(StepKind::Comment, name);
    }

    /// Its value is the number of times that it has run.
    CItem& AddCounter(const std::string& name) {
        CItem& counter = AddMark(name, [](CItem& item) { return ++item.m_dValue[0] > 0; });
        counter.Set(KindBit::Value);
        return counter;
    }

    CItem& AddCondition(StepKind kind, std::string operand, ConditionTest test, double value) {
        CItem& item = Add(kind);
        item.m_arrName = {std::move(operand)};
        ConditionStep step{item};
        step.SetCategory(OperandCategory::Number);
        step.SetTest(test);
        step.SetValue(value);
        return item;
    }

    WhileStep AddWhile(int count, LoopOffset offset = {}) {
        WhileStep step{Add(StepKind::While)};
        step.SetCount(count);
        step.SetStep(offset);
        return step;
    }

    void AddJump(StepKind kind, std::string target) {
        JumpStep{Add(kind)}.SetTarget(std::move(target));
    }

    /// A tool step, or an internal one if its name says so, taught at that X.
    void AddTool(const std::string& name, double x) {
        CItem tool{.m_strName = name, .m_wKind = StepKind::Tool, .m_dScale = {x}};
        is_internal_item(name) ? engine.AddTeachItem(tool) : engine.AddItem(tool);
    }

    /// Has the operator press a button once `due` holds, be it between two ticks or during a wait.
    void ProceedAndPress(const std::function<bool()>& due, const std::function<void()>& press) {
        bool pressed = false;
        const ServeWhileWaiting window{[&] {
            const EngineLock lock;
            if (!pressed && due()) {
                pressed = true;
                press();
            }
        }};
        ws.Proceed();
        EXPECT_TRUE(pressed);
    }

    std::string TakeTrace() {
        const EngineLock lock;
        return fmt::format("{}", fmt::join(std::exchange(trace, {}), " "));
    }

    std::vector<std::string> trace;
    std::map<std::string, std::function<bool(CItem&)>> actions;
    Workstation ws;
    ScriptedEngine& engine = ws.engine;
    RunStepper& stepper = ws.stepper;

private:
    bool Mark(CItem& item, const RUN_STRUCT& run) {
        const bool shifted = run.m_dOffset != LoopOffset{};
        trace.push_back(item.m_strName +
                        (shifted ? fmt::format("({:g})", fmt::join(run.m_dOffset, ",")) : ""));
        const auto& action = actions[item.m_strName];
        return !action || action(item);
    }

    /// Keeps to the protocol of a tool step, and traces where the stage is when it measures.
    bool Look(CItem& item, const RUN_STRUCT& run) {
        const bool arrived = engine.IfInToolProcess() || engine.GetMoveMode() == MoveMode::Tool;
        engine.SetToolProcessFlag(false);
        engine.SetMoveMode(MoveMode::None);
        engine.EnableWaitMove(false);
        if (!arrived && run.m_bMove && !run.m_bToolLoaded && !MoveTo(item))
            return true;
        if (run.m_bProcess)
            trace.push_back(fmt::format("{}@{:.3g}", item.m_strName, ws.Stage().TruePosition()[0]));
        const auto& action = actions[item.m_strName];
        return !action || action(item);
    }

    /// False when the move is left running.
    bool MoveTo(const CItem& item) {
        if (engine.IfInMoveThread()) {
            engine.AddMoveThreadTask({.type = TaskType::MoveToTool, .position = item.m_dScale});
            engine.SetToolProcessFlag(engine.GetRunFlag());
            return false;
        }
        if (!engine.GetRunFlag() || is_internal_item(item.m_strName))
            return ws.Stage().WaitAbsPos(item.m_dScale);
        ws.Stage().SetAbsPos(item.m_dScale);
        engine.EnableWaitMove(true);
        engine.SetMoveMode(MoveMode::Tool);
        return false;
    }
};

class EitherDriver : public TracedProgram, public testing::WithParamInterface<Driver> {
protected:
    EitherDriver() : TracedProgram{GetParam()} {}
};

inline std::string NameOfDriver(const testing::TestParamInfo<Driver>& info) {
    return info.param == Driver::Timer ? "Timer" : "Thread";
}

}  // namespace kep
