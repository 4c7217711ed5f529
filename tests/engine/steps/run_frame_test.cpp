#include "engine/output/link_settings.h"
#include "platform/threads/clock.h"
#include "platform/threads/engine_lock.h"
#include "tests/kit/engine/traced_program.h"

namespace kep {
namespace {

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
    const TempInstallation installation;
    ListeningEngine engine;
    engine.AddItem({.m_strName = "Label1", .m_wKind = StepKind::Label});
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
    ws.Control().pixelX = 0.005;
    EXPECT_TRUE(engine.IfInDeadbank(std::array{3.0, -2.04, 0.5}));
    EXPECT_FALSE(engine.IfInDeadbank(std::array{3.0, -2.0, 0.56}));
    ws.Control().pixelX = 0;
    EXPECT_FALSE(engine.IfInDeadbank(std::array{3.0, -2.0, 0.5}));
}

class RunLoop : public TracedProgram {
protected:
    RunLoop() : TracedProgram{Driver::Thread} {
        for (const std::string name : {"a", "b", "c"})
            AddMark(name);
        EXPECT_TRUE(engine.InitRun());
    }

    /// Runs the thread from `line` until it leaves a status behind.
    RunStatus RunFrom(int line) {
        {
            const EngineLock lock;
            engine.SetRunLine(line);
            engine.SetRunStatus(RunStatus::Running);
            engine.StartRunThread();
        }
        for (int wait = 0; wait < 500 && engine.GetRunStatus() == RunStatus::Running; ++wait)
            Sleep(10ms);
        engine.StopRunThread();
        return engine.GetRunStatus();
    }
};

TEST_F(RunLoop, RunsFromTheRunLineToTheEndOrTheBreakLine) {
    EXPECT_EQ(RunFrom(2), RunStatus::Finished);
    EXPECT_EQ(TakeTrace(), "c");

    engine.SetBreakLine(0);
    EXPECT_EQ(RunFrom(0), RunStatus::Stopped);
    EXPECT_EQ(TakeTrace(), "a");
    EXPECT_EQ(engine.GetRunStruct().m_nLine, 0);
    EXPECT_EQ(engine.GetRunLine(), 0);

    engine.SetBreakLine(-1);
    actions["b"] = [](CItem&) { return false; };
    EXPECT_EQ(RunFrom(0), RunStatus::Stopped);
    EXPECT_EQ(TakeTrace(), "a b");
    EXPECT_EQ(engine.GetRunLine(), 1);

    engine.StopRunThread();
    engine.StopRunThread();
}

}  // namespace
}  // namespace kep
