#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/handlers/feature.h"
#include "tests/kit/engine/traced_program.h"

namespace kep {
namespace {

class CallStep : public EitherDriver {
protected:
    void SaveProgram(const std::string& file, std::initializer_list<const char*> marks) {
        engine.FileNew();
        for (const char* mark : marks)
            AddMark(mark);
        ASSERT_TRUE(engine.FileSave(ws.installation / "Program" / file));
    }

    CItem& AddCall(const std::string& file) {
        CItem& call = Add(StepKind::Call);
        call.m_strText = file;
        return call;
    }
};

INSTANTIATE_TEST_SUITE_P(By, CallStep, testing::Values(Driver::Timer, Driver::Thread),
                         NameOfDriver);

TEST_P(CallStep, RunsEveryLineOfTheCalledProgramAndReturns) {
    SaveProgram("sub.prg", {"s1", "s2", "s3"});
    SaveProgram("other.prg", {"o1"});
    engine.FileNew();
    AddMark("a");
    AddCall("sub.prg");
    AddMark("b");
    AddCall("other.prg");
    AddCall("sub.prg");
    AddMark("c");

    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "a s1 s2 s3 b o1 s1 s2 s3 c");
    EXPECT_EQ(engine.GetTotal(), 6);
    EXPECT_EQ(engine.GetCallLine(), -1);
}

TEST_P(CallStep, AProgramThatWasNotLoadedStopsTheRun) {
    AddMark("a");
    CItem& call = AddCall("sub.prg");
    AddMark("b");
    // The check before the run has loaded nothing under this name.
    EXPECT_FALSE(engine.GetFeature(call)->Run(call, engine.GetRunStruct()));
    EXPECT_EQ(engine.GetCallLine(), -1);
}

TEST_F(TracedProgram, CallAndInitVariableStepsDescribeThemselves) {
    CItem& call = Add(StepKind::Call);
    call.m_strText = "SUB1";
    CFeature& handler = *engine.GetFeature(call);
    EXPECT_EQ(handler.GetString(CFeature::kWithName, call), "Call(SUB1)");
    ASSERT_TRUE(handler.GetSetup(call, 0));
    EXPECT_EQ(engine.GetSetupString(0), "Call(SUB1)");

    engine.FileNew();
    int dialogs = 0;
    engine.onSetup = [&](CItem&) { return ++dialogs > 1; };
    EXPECT_EQ(engine.Edit(StepKind::InitVariable), TeachResult::Refused);
    ASSERT_NE(engine.Edit(StepKind::InitVariable), TeachResult::Refused);
    CItem& init = *engine.GetItem(engine.GetTotal() - 1);
    EXPECT_EQ(init.m_wKind, StepKind::InitVariable);
    EXPECT_EQ(engine.GetFeature(init)->GetString(CFeature::kWithName, init), "Init Variable");

    // In the middle of a run the dialog is asked again, and the run goes on however it ends.
    engine.onSetup = [&](CItem&) { return false; };
    AddMark("after");
    ASSERT_TRUE(ws.Run());
    EXPECT_EQ(TakeTrace(), "after");
}

}  // namespace
}  // namespace kep
