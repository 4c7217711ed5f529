/*
 * Puts typed text into command, send and get steps through the engine's own insert path, then
 * lists and runs them and checks what reaches the operator. A step gets its text from the set-up
 * hook, its handler is called directly with a fresh RUN_STRUCT, and its set-up list is built and
 * read back as strings. The results are read from state that the engine and desktop keep between
 * calls, such as the current line, the pause type, the title and the pending messages, so the
 * order of calls within a test matters.
 */
#include <fmt/format.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/item_bits.h"
#include "engine/core/run_struct.h"
#include "engine/steps/messages/command_features.h"
#include "engine/textprog/variable_array.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

class CommandSteps : public HandlerFixture {
protected:
    // The text reaches the new step through onSetup, which Edit calls while it inserts. The hook
    // holds the parameter by reference, so it is cleared before the function returns and the
    // reference dies. The new step is then fetched as the last one of the program.
    CItem& Insert(StepKind kind, std::string text) {
        ws.engine.onSetup = [&text](CItem& item) {
            CommandStep{item}.SetText(text);
            return true;
        };
        EXPECT_EQ(ws.engine.Edit(kind), TeachResult::Accepted);
        ws.engine.onSetup = {};
        return *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    }

    // Calls the handler once, outside the engine's run loop, so the current line moves only if the
    // step itself moves it. False covers a failed line, a wait and a pause alike; the tests tell
    // them apart by the messages and the engine's state.
    bool RunLine(CItem& item) {
        RUN_STRUCT run;
        return ws.engine.GetFeature(item)->Run(item, run);
    }

    // GetSetup fills the list and SetupLines reads it afterwards, so a changed step has to be
    // described again before the change shows.
    std::vector<std::string> Described(CItem& item) {
        EXPECT_TRUE(ws.engine.GetFeature(item)->GetSetup(item, 0));
        return SetupLines();
    }
};

// A line that the language does not have fails the step, which stops the run there, and is named
// to the operator with its number; the lines after it do not run.
TEST_F(CommandSteps, ALineThatCannotBeCarriedOutFailsTheStepAndIsNamed) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"DIM n As Integer\r\nProgram.Bogus()\r\nProgram.End()",
         "Error at line 2: Program.Bogus()"},
        {"MsgBox(\"hello\")\r\nProgram.End()", "Error at line 1: MsgBox(\"hello\")"},
        {"  NO.SUCH.COMMAND \r\n\r\n\r\nProgram.End()", "Error at line 1: NO.SUCH.COMMAND"},
        {"Control.MoveAbs(0, 1.5)\r\nProgram.End()", "Error at line 1: Control.MoveAbs(0, 1.5)"},
        {"Program.MoveTo(1, 2)\r\nProgram.End()", "Error at line 1: Program.MoveTo(1, 2)"},
        // A method the language has, with an argument that does not hold when it runs.
        {"Program.Section(NoSuchVariable)\r\nProgram.End()",
         "Error at line 1: Program.Section(NoSuchVariable)"},
        // The editor's offer for the spreadsheet program, a path still to be filled in.
        {"Excel.Start(Path)\r\nProgram.End()", "Error at line 1: Excel.Start(Path)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CItem& item = Insert(StepKind::Command, c.text);
        // Program.End moves the current line to the end of the program, so a line still at 0
        // afterwards proves that the last line of the text was not reached.
        ws.engine.GetRunStruct().m_nLine = 0;
        EXPECT_FALSE(RunLine(item));
        EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre(c.message));
        EXPECT_EQ(ws.engine.GetRunStruct().m_nLine, 0) << "a line after the failing one ran";
    }
}

TEST_F(CommandSteps, LinesThatTheLanguageHasRunWithoutAWord) {
    // Blank lines are passed over, and letter case does not matter: program.end() is recognised,
    // and the variable declared as n is found as N.
    CItem& item = Insert(StepKind::Command, "DIM n As Integer\r\n\r\nprogram.end()\r\n");
    ws.engine.GetRunStruct().m_nLine = 0;
    EXPECT_TRUE(RunLine(item));
    EXPECT_EQ(ws.engine.GetRunStruct().m_nLine, ws.engine.GetTotal());
    EXPECT_TRUE(ws.engine.GetVariables().LookupInt("N"));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

TEST_F(CommandSteps, ALineThatWaitsForASharedValueHoldsTheRunWithoutAWord) {
    // The process id in the name keeps this flag apart from that of another test process running
    // at the same time.
    const std::string wait = fmt::format("PROGRAM.WAITREADMEMMAPFLAG(KEPSTEP{}, 1)", getpid());
    CItem& item = Insert(StepKind::Command, "  " + wait + "  \r\n");
    EXPECT_THAT(Described(item), ElementsAre("Command", "", wait));
    // The flag must be down beforehand, or its being up after the run would prove nothing. RunLine
    // gives false for a wait as for a failure, and only the flag and the missing message show
    // which it was.
    ASSERT_FALSE(ws.engine.IfWaitMessage());
    EXPECT_FALSE(RunLine(item));
    EXPECT_TRUE(ws.engine.IfWaitMessage());
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

TEST_F(CommandSteps, TheSetUpListShowsFiveCommandLines) {
    // Five is the largest count shown whole; with seven lines the list gives LINE1 to LINE5 and
    // then "..." for the rest.
    for (const int count : {5, 7}) {
        std::string text;
        std::vector<std::string> expected{"Command", ""};
        for (int n = 1; n <= count; ++n) {
            text += fmt::format("LINE{}\r\n", n);
            if (n <= 5)
                expected.push_back(fmt::format("LINE{}", n));
        }
        if (count > 5)
            expected.emplace_back("...");
        EXPECT_THAT(Described(Insert(StepKind::Command, text)), ElementsAreArray(expected));
    }
}

TEST_F(CommandSteps, SendCommandPrintsOnlyWhenPrintingIsOn) {
    CItem& item = Insert(StepKind::SendCommand, "Lot 12");
    EXPECT_EQ(ws.engine.GetFeature(item)->GetString(0, item), "Send Command(Lot 12)");
    EXPECT_THAT(Described(item), ElementsAre("Send Command", "Lot 12"));
    EXPECT_TRUE(RunLine(item));  // Printing is off: nothing is printed, the run goes on.
}

TEST_F(CommandSteps, GetCommandStopsTheRunOnceAndPassesWhenItGoesOn) {
    CItem& item = Insert(StepKind::GetCommand, "Load the next part");
    EXPECT_TRUE(item.Has(KindBit::TrueFalse));
    const std::string listed = item.m_strName + " (Get Command, Load the next part)";
    EXPECT_EQ(ws.engine.GetFeature(item)->GetString(0, item), listed);
    EXPECT_THAT(Described(item), ElementsAre("Get Command", listed, "Result:     TRUE"));
    item.SetSucceeded(false);
    EXPECT_EQ(Described(item).back(), "Result:     FALSE");

    // The first run sets the pause and the title and returns false. The second finds the pause
    // standing, clears both and returns true, so running the same step again is what carries the
    // run past it.
    EXPECT_FALSE(RunLine(item));
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::Message);
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Load the next part");
    EXPECT_TRUE(RunLine(item));
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::None);
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "");

    ws.engine.SetPauseType(PauseType::Operator);  // As a remote pause leaves it.
    EXPECT_TRUE(RunLine(item));
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::None);
}

}  // namespace
}  // namespace kep
