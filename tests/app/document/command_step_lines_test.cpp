// A Command step's lines in the command language, taught and run through the window: a line that
// the language does not have is named to the operator with its number, at both times.

#include <gmock/gmock.h>

#include <string>

#include "engine/core/records/item.h"
#include "engine/steps/messages/command_features.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CommandStepLines : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 3000}); }
};

TEST_F(CommandStepLines, AnUnknownLineIsNamedWhenTheStepIsMadeAndWhenItRuns) {
    dialogs.Expect([this](WindowDriver& dialog) {
        dialog.Type(Id::Command, "DIM n As Integer\nMsgBox(\"hello\")\nProgram.End()");
        dialog.Ok();
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Error at line 2: MsgBox(\"hello\")"));
        ASSERT_TRUE(dialog.IsShown(Id::Command)) << "the dialog closed on a line it cannot run";
        dialog.Screenshot("command_step_unknown_line_at_teaching");
        dialog.Type(Id::Command, "DIM n As Integer\nProgram.End()");
        dialog.Ok();
    });
    Command(CommandId::SendCommand);
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    ASSERT_EQ(Engine().GetTotal(), 1);
    CItem& step = *Engine().GetItem(0);
    ASSERT_EQ(step.m_wKind, StepKind::Command);
    EXPECT_EQ(CommandStep{step}.Text(), "DIM n As Integer\r\nProgram.End()");

    // As a program file written elsewhere may hold it.
    CommandStep{step}.SetText("DIM n As Integer\r\nProgram.Bogus()\r\nProgram.End()");
    ASSERT_TRUE(RunProgram());
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Error at line 2: Program.Bogus()"));
    EXPECT_EQ(Engine().GetRunStatus(), RunStatus::Stopped) << "the run went on past the step";
    EXPECT_EQ(Engine().GetRunLine(), 0);
    Window().Screenshot("command_step_unknown_line_at_run");
}

}  // namespace
}  // namespace kep
