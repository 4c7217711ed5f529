#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>

#include "engine/core/control.h"
#include "engine/core/message_box.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/statistics/stat_collect.h"
#include "tests/kit/engine/traced_program.h"

namespace kep {
namespace {

class Running : public EitherDriver {};
INSTANTIATE_TEST_SUITE_P(By, Running, testing::Values(Driver::Timer, Driver::Thread), NameOfDriver);

TEST_P(Running, ToolsMeasureOnlyWhereTheyWereTaught) {
    AddTool("T", 1);
    AddTool(".1", 2);
    AddTool(".2", -3);
    Add(StepKind::Circle, "C").m_arrName = {"T", ".1", "gone", ".2"};
    AddTool("U", 4);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "T@1 .1@2 .2@-3 C U@4");
    engine.StartMoveThread(2);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "T@1 .1@2 .2@-3 C U@4");
}

TEST_P(Running, AFailedToolIsRetriedInPlaceAndTheNextOnesMoveAgain) {
    AddTool(".1", 2);
    AddTool(".2", -3);
    Add(StepKind::Circle, "C").m_arrName = {".1", ".2"};
    actions[".1"] = [](CItem&) { return false; };
    ASSERT_FALSE(ws.Run());
    ws.StandAt(2.5, 0);
    ASSERT_TRUE(ws.Go());
    EXPECT_EQ(TakeTrace(), ".1@2 .1@2.5 .2@-3 C");
}

TEST_P(Running, APauseBeforeAToolDoesNotMakeItMeasureInPlace) {
    AddTool("T", 1);
    AddMark("wait", [this](CItem&) { return Sleep(1s); });
    AddTool("U", 4);
    ASSERT_TRUE(ws.StartRun());
    ProceedAndPress([this] { return trace.size() == 2; }, [this] { stepper.Pause(); });
    ASSERT_EQ(engine.GetRunLine(), 2);
    ASSERT_TRUE(ws.Go());
    EXPECT_EQ(TakeTrace(), "T@1 wait U@4");
}

TEST_P(Running, AMoveStepEndsWithItsMove) {
    Serve(StepKind::MoveTo, [this](CItem&, RUN_STRUCT&) {
        trace.push_back("move");
        ws.Stage().SetAbsPos(kAxisX, 6);
        engine.SetMoveMode(MoveMode::MoveTo);
        engine.EnableWaitMove(true);
        return true;
    });
    Add(StepKind::MoveTo);
    AddMark("there", [this](CItem&) { return ws.Stage().IfMoveDone(); });
    AddTool("T", 1);
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "move there T@1");
}

TEST_P(Running, PauseAndCancelEndAWaitAtOnce) {
    engine.StartMoveThread(2);
    Milliseconds wait = 30min;
    AddMark("wait", [&](CItem&) { return engine.SleepInStep(wait); });
    AddMark("after");
    const auto waiting = [this] { return !trace.empty(); };

    ASSERT_TRUE(ws.StartRun());
    ProceedAndPress(waiting, [this] { stepper.Cancel(); });
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
    EXPECT_FALSE(engine.IfRunThreadBusy());
    EXPECT_EQ(TakeTrace(), "wait");

    ASSERT_TRUE(ws.StartRun());
    ProceedAndPress(waiting, [this] { stepper.Pause(); });
    EXPECT_TRUE(stepper.Controls().go);
    EXPECT_LT(ws.clock.Elapsed(), 1s);
    wait = 1s;
    ASSERT_TRUE(ws.Go());
    EXPECT_EQ(TakeTrace(), "wait wait after");
}

TEST_P(Running, AnEndlessGotoCanBePausedResumedAndCancelled) {
    engine.StartMoveThread(2);
    Add(StepKind::Label, "top");
    const CItem& counter = AddCounter("n");
    AddJump(StepKind::Goto, "top");
    double count = 0;
    const auto hasRunOn = [&] { return counter.m_dValue[0] > count + 10; };

    ASSERT_TRUE(ws.StartRun());
    ProceedAndPress(hasRunOn, [this] { stepper.Pause(); });
    count = counter.m_dValue[0];
    Sleep(1s);
    EXPECT_EQ(counter.m_dValue[0], count);
    stepper.Go();
    ProceedAndPress(hasRunOn, [this] { stepper.Cancel(); });
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
    EXPECT_EQ(ws.window.finishedRuns, 1);
}

TEST_P(Running, EveryRepeatIsClosedAlsoByGoOnTheLastLine) {
    AddMark("a", [this](CItem&) {
        trace.push_back(fmt::format("{}/{}", engine.GetRepeatCur(), engine.GetRunCounter()));
        return engine.GetRepeatCur() != 2;
    });
    ASSERT_FALSE(ws.Run(3));
    ASSERT_TRUE(ws.Go());
    EXPECT_EQ(TakeTrace(), "a 1/1 a 2/2 a 2/2 a 3/3");
    EXPECT_EQ(engine.GetRunCounter(), 4);
}

/// An endless repeat keeps the statistics and results of at most a thousand passes: the next pass
/// starts afresh.
TEST_P(Running, AnEndlessRepeatStartsAfreshAfterAThousandPasses) {
    ws.Control().doStat = 1;
    int pass = 0;
    std::vector<int> keptBefore;
    AddMark("measure", [&](CItem&) {
        ++pass;
        if (pass >= 999) {
            const CStatList* values = engine.GetStatList(0);
            keptBefore.push_back(values ? values->GetCount() : 0);
        }
        engine.AddResult({ResultType::PlusMinus, ResultUnit::Length, 0, 1.0, 1.0, 0.01, 0.01});
        return pass < 1002;
    });
    ASSERT_FALSE(ws.Run(-1));
    EXPECT_EQ(keptBefore, (std::vector<int>{998, 999, 0, 1}));
    EXPECT_EQ(engine.GetResultTotal(), 2);
    ASSERT_TRUE(stepper.Cancel());
}

/// A cancelled run is not closed as a finished one: its statistics are not worked out.
TEST_P(Running, ACancelledRunIsNotClosedAsFinished) {
    ws.Control().doStat = 1;
    bool stops = false;
    AddMark("measure", [this](CItem&) {
        engine.AddResult({ResultType::PlusMinus, ResultUnit::Length, 0, 1.0, 1.0, 0.01, 0.01});
        return true;
    });
    AddMark("stop", [&stops](CItem&) { return !stops; });
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(engine.GetStatCollect().GetResultSize(), 1);

    engine.ClearStat();
    stops = true;
    ASSERT_FALSE(ws.Run());
    ASSERT_TRUE(stepper.Cancel());
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
    EXPECT_EQ(engine.GetStatCollect().GetResultSize(), 0);
}

/// An operator who has walked away from the message box.
class UnansweredDesktop : public Desktop {
public:
    Answer Show(const Message&) override {
        open = true;
        WaitUntil([] { return false; }, kForever, 1s);
        return Answer::Cancel;
    }

    std::atomic<bool> open = false;
};

struct RunThread : TracedProgram {
    RunThread() : TracedProgram{Driver::Thread} {}
};

TEST_F(RunThread, StopsWhileAMessageBoxIsOpenAndTheStageMoves) {
    UnansweredDesktop desktop;
    engine.StartMoveThread(2);
    AddMark("ask", [this](CItem&) {
        engine.AddMoveThreadTask({.type = TaskType::Move, .position = {11}});
        return EngineMessageBox("Part in place?") == Answer::Ok;
    });
    ASSERT_TRUE(ws.StartRun());
    ws.Proceed(300ms);
    ASSERT_TRUE(desktop.open && engine.IfRunThreadBusy() && !engine.IfMoveThreadDone());

    // The test's clock moves only while every thread waits, so a stop that hangs on a busy thread
    // can look prompt by it. The real time is checked as well.
    const TimePoint start = Now();
    const auto realStart = std::chrono::steady_clock::now();
    const EngineLock lock;
    engine.Stop();
    engine.StopRunThread();
    engine.StopMoveThread();
    EXPECT_LT(Since(start), 100ms);
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, 500ms);
}

/// The line that the thread was in is over before Next runs it again, and the thread is gone.
TEST_F(RunThread, NextDuringAPausingLineWaitsForTheThread) {
    engine.StartMoveThread(2);
    AddMark("wait", [this](CItem&) { return engine.SleepInStep(1s); });
    AddMark("a");
    AddMark("b");
    ASSERT_TRUE(ws.StartRun());
    ProceedAndPress([this] { return !trace.empty(); },
                    [this] {
                        stepper.Pause();
                        stepper.Next();
                    });
    EXPECT_FALSE(engine.IfRunThreadBusy());
    EXPECT_EQ(TakeTrace(), "wait wait");
    ASSERT_TRUE(ws.Go());
    EXPECT_EQ(TakeTrace(), "a b");
}

using Stepping = TracedProgram;

TEST_F(Stepping, NextShowsEachToolAndThenMeasuresWithIt) {
    AddMark("a");
    AddTool(".1", 2);
    AddTool(".2", -3);
    Add(StepKind::Circle, "C").m_arrName = {".1", ".2"};
    AddMark("b");
    ASSERT_TRUE(ws.StartRun(RunType::Step));
    EXPECT_FALSE(stepper.Controls().previous);

    const auto press = [this](const std::function<void(RunStepper&)>& button) {
        button(stepper);
        return fmt::format("{} | {:.3g}", TakeTrace(), ws.Stage().TruePosition()[0]);
    };
    EXPECT_EQ(press(&RunStepper::Next), "a | 2");
    EXPECT_EQ(press(&RunStepper::Next), ".1@2 | -3");
    EXPECT_EQ(press(&RunStepper::Previous), ".2@-3 | 2");
    EXPECT_EQ(press(&RunStepper::Next), ".1@2 | -3");
    EXPECT_EQ(press(&RunStepper::Next), ".2@-3 C | -3");
    ASSERT_TRUE(ws.Go());
    EXPECT_EQ(TakeTrace(), "b");
}

class SteppingFromAFeature : public TracedProgram, public testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(ByTools, SteppingFromAFeature, testing::Values(1, 2));

// Run a step at a time from a feature measured by tools of its own, the start measures its first
// tool where the step stands; every later Next measures the next tool once, and the feature itself
// runs once, after its last tool. No tool is measured twice.
TEST_P(SteppingFromAFeature, TheStartRunsItsFirstToolAndEachLineRunsOnce) {
    const bool twoTools = GetParam() == 2;
    AddTool(".1", 2);
    if (twoTools)
        AddTool(".2", -3);
    Add(StepKind::Circle, "C").m_arrName =
        twoTools ? std::vector<std::string>{".1", ".2"} : std::vector<std::string>{".1"};
    AddMark("b");
    ASSERT_TRUE(ws.StartRun(RunType::Step));
    EXPECT_EQ(TakeTrace(), ".1@2");
    std::vector<std::string> pressed;
    for (int press = 0; press < 4 && engine.GetRunLine() == 0; ++press) {
        stepper.Next();
        pressed.push_back(TakeTrace());
    }
    // The second tool is brought to its place first, and measured by the Next that leaves it.
    const std::vector<std::string> expected =
        twoTools ? std::vector<std::string>{"", ".2@-3 C", ""} : std::vector<std::string>{"C", ""};
    EXPECT_EQ(pressed, expected);
    ASSERT_TRUE(ws.Go());
    EXPECT_EQ(TakeTrace(), "b");
}

struct LastStepCase {
    bool toolLast;
    int repeats;
    int presses;  // a tool's step shows its hits first
    bool ends;
};

void PrintTo(const LastStepCase& c, std::ostream* out) {
    *out << (c.toolLast ? "a tool's step" : "a plain step") << " last, " << c.repeats << " passes";
}

class SteppingFromTheLastStep : public TracedProgram,
                                public testing::WithParamInterface<LastStepCase> {};

INSTANTIATE_TEST_SUITE_P(By, SteppingFromTheLastStep,
                         testing::Values(LastStepCase{false, 1, 1, true},
                                         LastStepCase{true, 1, 2, true},
                                         LastStepCase{false, 2, 1, false}));

/// Run a step at a time from the last step, the press that leaves that step ends the pass: it ends
/// the run when no other pass is asked for, and else holds at the first step of the next pass.
TEST_P(SteppingFromTheLastStep, ThePressThatLeavesItEndsThePass) {
    const LastStepCase& c = GetParam();
    AddMark("a");
    c.toolLast ? AddTool("T", 1) : void(AddMark("b"));
    engine.SetRunType(RunType::Step);
    ASSERT_TRUE(engine.InitRun());
    engine.SetRunLine(1);
    stepper.Start();
    engine.SetRepeatTotal(c.repeats);
    for (int press = 0; press < c.presses; ++press) {
        ASSERT_EQ(engine.GetMode(), WorkMode::Run) << press;
        stepper.Next();
    }
    EXPECT_EQ(engine.GetMode(), c.ends ? WorkMode::Idle : WorkMode::Run);
    EXPECT_EQ(ws.window.finishedRuns, c.ends ? 1 : 0);
    EXPECT_EQ(TakeTrace(), c.toolLast ? "T@1" : "b");
    if (!c.ends) {
        EXPECT_EQ(engine.GetRunLine(), 0);
        EXPECT_TRUE(stepper.Controls().next);
    }
}

// A section that runs to the program's end returns to the step after its Execute, and the press
// that returns shows that step as any Next shows the step it comes to: a tool's step brings its
// tool to its place, so that the stage stands there and the run line names it.
TEST_F(Stepping, TheReturnFromASectionShowsTheStepAfterTheCall) {
    AddJump(StepKind::Execute, "sec");
    AddTool("T", 4);
    Add(StepKind::Section, "sec");
    AddMark("s");
    ASSERT_TRUE(ws.StartRun(RunType::Step));
    const int after = engine.FindItem("T");
    for (int press = 0; press < 10 && TakeTrace() != "s"; ++press)
        stepper.Next();
    EXPECT_EQ(engine.GetRunLine(), after);
    EXPECT_EQ(engine.GetActiveLine(), after);
    EXPECT_EQ(engine.GetSectionArraySize(), 0);
    EXPECT_DOUBLE_EQ(ws.Stage().TruePosition()[0], 4);
    std::string trace;
    for (int press = 0; press < 3 && trace.empty(); ++press) {
        stepper.Next();
        trace = TakeTrace();
    }
    EXPECT_EQ(trace, "T@4");
}

// A loop that closes the program goes round as often as it says before the run ends.
TEST_F(Stepping, ALoopLastGoesRoundBeforeTheRunEnds) {
    Add(StepKind::Do);
    AddMark("a");
    AddWhile(2);
    engine.SetRunType(RunType::Step);
    ASSERT_TRUE(engine.InitRun());
    stepper.Start();
    for (int press = 0; press < 10 && engine.GetMode() == WorkMode::Run; ++press)
        stepper.Next();
    EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
    EXPECT_EQ(ws.window.finishedRuns, 1);
    EXPECT_EQ(TakeTrace(), "a a");
}

TEST_F(Stepping, AManualStageIsAskedForEachMove) {
    engine.moveType = MoveType::Manual;
    Serve(StepKind::Tool, [this](CItem& item, RUN_STRUCT&) {
        const bool moved = engine.IfWaitManualMove();
        engine.EnableWaitManualMove(!moved);
        trace.push_back(item.m_strName + (moved ? "" : "?"));
        return moved;
    });
    AddTool(".1", 2);
    AddTool(".2", -3);
    Add(StepKind::Circle, "C").m_arrName = {".1", ".2"};

    for (const bool wholeRun : {true, false}) {
        wholeRun ? void(ws.Run()) : stepper.ManualStep();
        for (int moves = 0; moves < 2; ++moves) {
            ASSERT_EQ(stepper.Controls().group, RunControls::Group::ManualMove);
            stepper.OnEnterKey();
        }
        ws.Proceed();
        EXPECT_EQ(engine.GetMode(), WorkMode::Idle);
        EXPECT_EQ(TakeTrace(), ".1? .1 .2? .2 C");
    }
}

TEST_F(Stepping, SkipOnFailPassesOverAStepButNotOverAPicture) {
    ws.Control().skipOnFail = true;
    AddMark("fails", [](CItem&) { return false; });
    CItem& picture = Add(StepKind::Imaging, "picture");
    actions["picture"] = [](CItem&) { return false; };
    picture.m_dPoint[0] = 2.5;
    ASSERT_TRUE(ws.Run());
    EXPECT_THAT(ws.window.stepImages, ElementsAre(1));
    EXPECT_THAT(ws.clock.Elapsed(), testing::AllOf(testing::Gt(2500ms), testing::Lt(2600ms)));

    picture.m_dPoint[0] = -1;
    EXPECT_FALSE(ws.Run());
    EXPECT_FALSE(stepper.Timer());
}

TEST_F(Stepping, AResultOutOfToleranceIsFiledOnce) {
    AddMark("M", [this](CItem&) {
        engine.AddResult({});
        engine.AddResult({});
        engine.SetPauseType(PauseType::OutOfTolerance);
        return false;
    });
    ASSERT_FALSE(ws.Run());
    ASSERT_TRUE(ws.Go());
    EXPECT_EQ(engine.GetResultTotal(), 2);
}

TEST_F(Stepping, TheEmergencyStopPausesAndADeclinedCancelChangesNothing) {
    engine.SetSystem(500);
    AddMark("a");
    ws.Stage().PressEmergencyStop(true);
    ASSERT_FALSE(ws.Run());
    ws.window.confirmsCancel = false;
    EXPECT_FALSE(stepper.Cancel());
    EXPECT_FALSE(stepper.Timer()) << "a paused run stays paused";
    EXPECT_FALSE(ws.Proceed());
    EXPECT_EQ(TakeTrace(), "");

    ws.Stage().PressEmergencyStop(false);
    stepper.Go();
    const auto period = stepper.Timer();
    EXPECT_FALSE(stepper.Cancel());
    EXPECT_EQ(stepper.Timer(), period) << "a running run goes on";
    EXPECT_TRUE(ws.Proceed());
    EXPECT_EQ(TakeTrace(), "a");
    EXPECT_TRUE(ws.Stage().IfStickOn());
}

}  // namespace
}  // namespace kep
