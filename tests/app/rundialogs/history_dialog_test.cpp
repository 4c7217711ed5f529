/*
 * Checks the history window, which lists the recorded runs by program and can clear them all. Runs
 * are put straight into the engine's history, the window is opened by its command, and both the
 * window and the engine are inspected. Clearing asks a question first, so the answer has to be
 * queued on the desktop before the click.
 */
#include <gmock/gmock.h>

#include "engine/output/statistics/history.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::SizeIs;

class HistoryDialog : public ProgramTest {
protected:
    /// Three runs of the plate, then one of the bracket.
    static void RecordRuns() {
        CTotalHistory& history = Engine().GetHistory();
        // The first entry spells out std::tuple so that the element type can be deduced; the
        // others convert to it.
        for (const auto& [file, results, fails] : {std::tuple{"plate.prg", 10, 2},
                                                   {"plate.prg", 5, 0},
                                                   {"plate.prg", 3, 1},
                                                   {"bracket.prg", 1, 1}}) {
            history.AddHistory(file);
            // SetEnd takes no program name: it completes the run just added, so the two calls must
            // stay paired in this order.
            history.SetEnd(results, fails);
        }
    }
};

TEST_F(HistoryDialog, ListsTheRunsOfTheChosenProgram) {
    Start({.model = 5000});  // one that records its runs
    RecordRuns();
    dialogs.Expect([](WindowDriver& window) {
        window.Screenshot("history");
        EXPECT_EQ(window.Title(), "History");
        // Each program appears once, in order of its first run and not by alphabet.
        EXPECT_THAT(window.EntriesOf(TextId::Program), ElementsAre("plate.prg", "bracket.prg"));
        const std::vector<std::string> lines = window.EntriesOf("Runs");
        // The list holds the number of runs and a blank line, then three lines a run: time,
        // results with fails, and a blank. Three runs give 2 + 3 * 3 = 11 lines, and the single
        // bracket run gives 5. The first run's counts, 10 and 2, are thus at index 3.
        ASSERT_THAT(lines, SizeIs(11));
        EXPECT_EQ(lines[0], "3");
        EXPECT_THAT(lines[2], MatchesRegex("[0-9/]+ [0-9:]+"));
        EXPECT_EQ(lines[3], "10 : 2");
        window.Choose(TextId::Program, "bracket.prg");
        EXPECT_THAT(window.EntriesOf("Runs"), ElementsAre("1", "", testing::_, "1 : 1", ""));
        window.Ok();
    });
    Command(CommandId::History);
}

// A list that shows nothing and can still be opened tells the operator nothing: with no run kept,
// and once the history is cleared, the list of programs is greyed.
TEST_F(HistoryDialog, GreysTheProgramListWhileNoRunIsKept) {
    Start({.model = 5000});
    dialogs.Expect([this](WindowDriver& window) {
        EXPECT_THAT(window.EntriesOf(TextId::Program), IsEmpty());
        EXPECT_FALSE(window.IsEnabled(TextId::Program));
        window.Ok();
    });
    Command(CommandId::History);
    RecordRuns();
    dialogs.Expect([this](WindowDriver& window) {
        EXPECT_TRUE(window.IsEnabled(TextId::Program));
        desktop.WillAnswer(Answer::Yes);
        window.Click(Id::Clear);
        // The list is greyed while the window is still open, not just the next time it is opened.
        EXPECT_FALSE(window.IsEnabled(TextId::Program));
        window.Ok();
    });
    Command(CommandId::History);
}

TEST_F(HistoryDialog, ClearsEverythingOnlyWhenTheOperatorSaysYes) {
    Start({.model = 5000});
    RecordRuns();
    dialogs.Expect([this](WindowDriver& window) {
        desktop.WillAnswer(Answer::No);
        window.Click(Id::Clear);
        // After No, both the engine and the window must still hold everything: two programs and
        // the eleven lines of the plate.
        EXPECT_THAT(Engine().GetHistory().GetFiles(), SizeIs(2));
        EXPECT_THAT(window.EntriesOf("Runs"), SizeIs(11));
        desktop.WillAnswer(Answer::Yes);
        window.Click(Id::Clear);
        EXPECT_THAT(Engine().GetHistory().GetFiles(), IsEmpty());
        EXPECT_THAT(window.EntriesOf(TextId::Program), IsEmpty());
        EXPECT_THAT(window.EntriesOf("Runs"), IsEmpty());
        window.Ok();
    });
    Command(CommandId::History);
    // One question for each click on Clear, whichever way it was answered.
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("Do you want to claer history?", "Do you want to claer history?"));
}

}  // namespace
}  // namespace kep
