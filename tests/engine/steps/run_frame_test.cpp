/*
 * Covers what surrounds the lines of a run: the commands sent at its start and end, stepping
 * through a feature's internal tools, the closing work on statistics and warnings, result names,
 * and the run thread. Most tests call the engine directly on a small traced program, where each
 * step leaves its name in a trace that the test then takes. End-of-run tests set up results,
 * settings and run mode by hand and call EndRun alone, without running any line. The last fixture
 * starts the real thread and waits for its status to change.
 */
#include <filesystem>

#include "engine/output/link_settings.h"
#include "engine/output/statistics/stat_collect.h"
#include "platform/threads/clock.h"
#include "platform/threads/engine_lock.h"
#include "tests/kit/engine/traced_program.h"

namespace kep {
namespace {

// Poses as an engine with a live link for run events only and keeps each command it is asked to
// send, in order. The using declaration keeps the base class's other DDEPoke overloads visible,
// which the override would otherwise hide.
class ListeningEngine : public CEngine {
public:
    using CEngine::DDEPoke;
    bool IfDDEConnected(Conversation conversation) override {
        return conversation == Conversation::RunEvents;
    }
    bool DDEPoke(Conversation, std::string_view, std::string_view data) override {
        heard.emplace_back(data);
        return true;
    }

    std::vector<std::string> heard;
};

TEST(RunFrame, EveryStartAndEndCommandIsSent) {
    // Declared before the engine, and so destroyed after it.
    const TempInstallation installation;
    ListeningEngine engine;
    engine.AddItem({.m_strName = "Label1", .m_wKind = StepKind::Label});
    // Semicolons separate the commands. Empty parts, as between "[A]" and "[B]", are dropped, and
    // the last command needs no semicolon after it.
    engine.GetControl().runStartCommand = "[A];;[B];";
    engine.GetControl().runEndCommand = "[C];D";
    ASSERT_TRUE(engine.InitRun());
    engine.EndRun();
    EXPECT_THAT(engine.heard, ElementsAre("[A]", "[B]", "[C]", "D"));
}

using RunLine = TracedProgram;

TEST_F(RunLine, ALineOutsideTheProgramIsAnError) {
    AddMark("a");
    EXPECT_FALSE(engine.Run(1));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Internal error"));
}

TEST_F(RunLine, TheDeadBandIsTenPixels) {
    ws.StandAt(3, -2, 0.5);
    // Ten pixels of 0.005 make a band of 0.05 on each axis: 0.04 off in Y is inside, 0.06 off in Z
    // is outside.
    ws.Control().pixelX = 0.005;
    EXPECT_TRUE(engine.IfInDeadbank(std::array{3.0, -2.04, 0.5}));
    EXPECT_FALSE(engine.IfInDeadbank(std::array{3.0, -2.0, 0.56}));
    // With no pixel size there is no band, so even the exact position does not count as inside.
    ws.Control().pixelX = 0;
    EXPECT_FALSE(engine.IfInDeadbank(std::array{3.0, -2.0, 0.5}));
}

TEST_F(RunLine, AFeatureRunsItsInternalToolsAndThenItselfAndIsSteppedThroughThem) {
    for (const std::string name : {"A", "B"})
        AddMark(name);
    for (const std::string name : {".T1", ".T2"}) {
        actions[name] = {};
        engine.AddTeachItem({.m_strName = name, .m_wKind = StepKind::Comment});
    }
    CItem& feature = Add(StepKind::Circle, "f");
    // The internal tools sit at places 1 and 3 of the source list. A and B are lines of their own,
    // so running the feature does not run them again, as the trace below shows.
    feature.m_arrName = {"A", ".T1", "B", ".T2"};
    AddMark("g");
    Add(StepKind::PopResult);

    RUN_STRUCT run{.m_bProcess = true, .m_nLine = 2, .m_nSubIndex = RUN_STRUCT::kWholeLine};
    ASSERT_TRUE(engine.Run(run));
    EXPECT_EQ(TakeTrace(), ".T1 .T2 f");
    EXPECT_EQ(run.m_nSubIndex, RUN_STRUCT::kWholeLine);
    // From the whole line, the next index is the place of the first internal tool.
    EXPECT_EQ(engine.NextIndex(run), 1);

    // Forward: .T1, .T2, the feature itself, then the next line; back: .T2, .T1, then the line
    // before; a line ahead of a Pop Result is not left forward.
    const struct {
        // A subIndex of -1 stands for the line as a whole, 1 and 3 for .T1 and .T2, and 4, the
        // length of the source list, for the feature itself.
        int line, subIndex, direction;
        int toLine, toSubIndex;
    } steps[] = {
        {2, -1, 1, 2, 1},  {2, 1, 1, 2, 3},    {2, 3, 1, 2, 4},    {2, 4, 1, 3, -1},
        {2, -1, -1, 2, 3}, {2, 3, -1, 2, 1},   {2, 1, -1, 1, -1},  {2, 3, 0, 2, 1},
        {3, -1, 1, 3, -1}, {9, -1, -1, 3, -1}, {-4, -1, 1, 1, -1},
    };
    for (const auto& [line, subIndex, direction, toLine, toSubIndex] : steps) {
        RUN_STRUCT at{.m_nDirection = direction, .m_nLine = line, .m_nSubIndex = subIndex};
        ASSERT_TRUE(engine.IndexStep(at));
        EXPECT_EQ(at.m_nLine, toLine) << line << " " << subIndex << " " << direction;
        EXPECT_EQ(at.m_nSubIndex, toSubIndex) << line << " " << subIndex << " " << direction;
    }
}

TEST_F(RunLine, SteppingOntoAFeatureOfOneToolMeasuresWithTheToolFirst) {
    AddTool(".T1", 2);
    engine.AddTeachItem({.m_strName = ".c", .m_wKind = StepKind::Comment});
    Add(StepKind::Circle, "f").m_arrName = {".T1"};
    Add(StepKind::Circle, "g").m_arrName = {".c"};
    // Returns only what this one step ran, because taking the trace also empties it. Each feature
    // has one source, so a subIndex of 1 means the feature itself.
    const auto step = [&](int line, int subIndex) {
        RUN_STRUCT at{.m_nLine = line, .m_nSubIndex = subIndex};
        EXPECT_TRUE(engine.StepRun(at));
        return TakeTrace();
    };
    EXPECT_EQ(step(0, -1), "") << "only recalculated";
    EXPECT_EQ(step(0, 1), ".T1@0 f");
    // The tool now fails, yet the feature still has to run after it.
    actions[".T1"] = [](CItem&) { return false; };
    EXPECT_EQ(step(0, 1), ".T1@0 f") << "the tool's own answer is not looked at";
    EXPECT_EQ(step(1, 1), "g") << "a single source that is no tool";
    // With manual moves the tool is left out and the feature runs alone.
    engine.moveType = MoveType::Manual;
    EXPECT_EQ(step(0, 1), "f");
}

TEST_F(RunLine, TheEndOfARunSummarisesRepeatsSavesStatisticsAndWarnsOfFailures) {
    constexpr int kWarningLine = 4;
    const auto file = ws.installation / "a.sta";
    const struct {
        // `repeats` is the repeat total, `collection` goes into doStat and `warningKind` into
        // failWarningType. The result's nominal is 1 with 0.01 either way, so an actual of 1.5
        // fails and 1.0 passes.
        int repeats, collection, warningKind;
        double actual;
        bool summarised, collected, saved, warned;
    } cases[] = {
        {1, 0, 1, 1.0, false, false, false, false},
        {3, 0, 0, 1.5, true, false, false, false},
        // Collected statistics are summed up after every run, repeated or not.
        {1, 1, 1, 1.5, true, true, false, true},
        {2, 2, 1, 1.0, true, true, true, false},
    };
    for (const auto& c : cases) {
        // Statistics, results, the file and the lamp are all reset, so that no case passes on what
        // an earlier one left behind.
        engine.ClearStat();
        engine.ClearResults();
        std::filesystem::remove(file);
        engine.GetStatCollect().SetFileName(file);
        CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, c.actual, 1, 0.01, 0.01};
        result.m_strName = "Hole";
        engine.CalTolerance(result);
        engine.AddResult(result);
        engine.GetStatCollect().AddStat(result);
        ws.Control().doStat = c.collection;
        ws.Control().failWarningType = c.warningKind;
        ws.Control().failWarningTime = 0;
        engine.EnableWarning(kWarningLamp, 0, false);
        engine.SetMode(WorkMode::Run);
        engine.SetRepeatTotal(c.repeats);

        engine.EndRun();
        // Tells the cases apart in a failure message: three repeats without collection read 30,
        // two with file saving 22.
        const int at = c.repeats * 10 + c.collection;
        EXPECT_EQ(engine.GetMode(), WorkMode::Idle) << at;
        EXPECT_EQ(engine.GetStatSize(), c.summarised ? 1 : 0) << at;
        EXPECT_EQ(engine.GetStatCollect().GetResultSize(), c.collected ? 1 : 0) << at;
        EXPECT_EQ(std::filesystem::exists(file), c.saved) << at;
        // The lamp needs both a failed result and a warning kind that is switched on; the second
        // case fails too, but its kind is 0.
        EXPECT_EQ(ws.Stage().DigitalOutput(kWarningLine), c.warned) << at;
    }
}

TEST_F(RunLine, StatisticsSwitchedToFilesLaterGoToTheProgramsOwnFileUnlessItHoldsSome) {
    engine.SetFileName((ws.installation / "bracket.kep").string());
    // The program's own file takes the program's name with another extension and lies in the
    // result folder.
    const auto own = engine.GetResultFolder() / "bracket.sta";
    std::filesystem::create_directories(own.parent_path());
    for (const bool heldBefore : {false, true}) {
        std::filesystem::remove(own);
        if (heldBefore)
            ws.installation.Write(own, "kept from earlier runs");
        engine.ClearStat();
        // Without a chosen file, EndRun has to fall back on the program's own.
        engine.GetStatCollect().SetFileName({});
        CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, 1.0, 1, 0.01, 0.01};
        result.m_strName = "Hole";
        engine.GetStatCollect().AddStat(result);
        ws.Control().doStat = 2;
        engine.SetMode(WorkMode::Run);
        engine.SetRepeatTotal(1);

        // Drops earlier messages, so that the count below covers EndRun alone.
        ws.desktop.TakeMessages();

        engine.EndRun();
        EXPECT_EQ(ws.desktop.TakeMessages().size(), heldBefore ? 1U : 0U) << "told why not saved";
        ASSERT_TRUE(std::filesystem::exists(own)) << heldBefore;
        // Statistics from earlier runs are not overwritten: the file keeps its text, the operator
        // gets one message, and the name stays unset.
        if (heldBefore) {
            EXPECT_EQ(ws.installation.Read(own), "kept from earlier runs");
            EXPECT_TRUE(engine.GetStatCollect().GetFileName().empty());
        } else {
            EXPECT_EQ(engine.GetStatCollect().GetFileName(), own);
            EXPECT_NE(ws.installation.Read(own), "");
        }
    }
}

TEST_F(RunLine, ResultsAreNumberedByRepetitionOnlyWhenTheRunRepeats) {
    engine.SetMode(WorkMode::Teach);
    EXPECT_EQ(engine.GetRunLine(), -1) << "teaching an empty program";
    AddMark("a");
    AddMark("b");
    engine.SetMode(WorkMode::Run);
    // One past the last line, as at the end of a run. The run line keeps this value, while the
    // active line falls back to 0.
    engine.SetRunLine(2);
    EXPECT_EQ(engine.GetRunLine(), 2);
    EXPECT_EQ(engine.GetActiveLine(), 0);

    ws.Control().indexing = true;
    engine.SetRepeatCur(3);
    // The suffix is the current repetition, 3, and not the total. It needs run mode, indexing
    // switched on, and a total of -1 or more than one; a total of 0 or 1 leaves the name bare.
    const struct {
        int total;
        WorkMode mode;
        std::string_view name;
    } cases[] = {{-1, WorkMode::Run, "Circle1-3"},
                 {5, WorkMode::Run, "Circle1-3"},
                 {1, WorkMode::Run, "Circle1"},
                 {0, WorkMode::Run, "Circle1"},
                 {5, WorkMode::Idle, "Circle1"}};
    for (const auto& [total, mode, name] : cases) {
        engine.SetMode(mode);
        engine.SetRepeatTotal(total);
        EXPECT_EQ(engine.GetRunTimeName("Circle1"), name) << total;
    }
    ws.Control().indexing = false;
    engine.SetMode(WorkMode::Run);
    EXPECT_EQ(engine.GetRunTimeName("Circle1"), "Circle1");
    engine.SetMode(WorkMode::Idle);
}

class RunLoop : public TracedProgram {
protected:
    // The run is initialised here because RunFrom starts the thread directly, without the usual
    // start of a run.
    RunLoop() : TracedProgram{Driver::Thread} {
        for (const std::string name : {"a", "b", "c"})
            AddMark(name);
        EXPECT_TRUE(engine.InitRun());
    }

    /// Runs the thread from `line` until it leaves a status behind.
    RunStatus RunFrom(int line) {
        {
            // Held while the line, the status and the thread are set up, so that they change as
            // one. The inner block releases it before the waiting starts, which lets a thread that
            // needs the same lock go on.
            const EngineLock lock;
            engine.SetRunLine(line);
            engine.SetRunStatus(RunStatus::Running);
            engine.StartRunThread();
        }
        // Waits at most 500 times 10 ms, about five seconds, so that a thread that hangs does not
        // also hold up this loop for good.
        for (int wait = 0; wait < 500 && engine.GetRunStatus() == RunStatus::Running; ++wait)
            Sleep(10ms);
        engine.StopRunThread();
        return engine.GetRunStatus();
    }
};

TEST_F(RunLoop, RunsFromTheRunLineToTheEndOrTheBreakLine) {
    EXPECT_EQ(RunFrom(2), RunStatus::Finished);
    EXPECT_EQ(TakeTrace(), "c");

    // The break line itself still runs; the thread stops after it and the run line stays there.
    engine.SetBreakLine(0);
    EXPECT_EQ(RunFrom(0), RunStatus::Stopped);
    EXPECT_EQ(TakeTrace(), "a");
    EXPECT_EQ(engine.GetRunStruct().m_nLine, 0);
    EXPECT_EQ(engine.GetRunLine(), 0);

    // -1 removes the break line, so the stop below comes only from b returning false. b is in the
    // trace because it did run, and the run line stays on it.
    engine.SetBreakLine(-1);
    actions["b"] = [](CItem&) { return false; };
    EXPECT_EQ(RunFrom(0), RunStatus::Stopped);
    EXPECT_EQ(TakeTrace(), "a b");
    EXPECT_EQ(engine.GetRunLine(), 1);

    // RunFrom has already stopped the thread, so both calls find nothing running and simply have
    // to return.
    engine.StopRunThread();
    engine.StopRunThread();
}

}  // namespace
}  // namespace kep
