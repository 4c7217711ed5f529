/*
 * Runs the commands that load, save and run text programs, the .pxt part files, against an
 * application started with a temporary program folder. A test first queues what it will do in the
 * dialogs and answer to questions, then issues the command, and last compares the engine's steps
 * and variables, the messages and the files on disk. The queued dialog handlers must stand in the
 * order in which the dialogs open, because a command that opens one finds its handler there. The
 * fixture writes two part files before each test, and the expected lists, lines and values are
 * built on their text.
 */
#include <gmock/gmock.h>

#include <QTest>

#include "app/frames/main_frame.h"
#include "app/views/control_panel.h"
#include "app/views/program_view.h"
#include "engine/textprog/variable_array.h"
#include "platform/files/files.h"
#include "platform/files/profile.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Count is offered to the operator before a run; the Math step shows that the program ran.
constexpr const char* kGauge =
    "DIM N AS INTEGER\r\n"
    "DIM X AS DOUBLE\r\n"
    "N=7\r\n"
    "X=0\r\n"
    "MODIFY.VARIABLE N, Count\r\n"
    "R1 = CONSTRUCTION.MATH X = 2.5 * 4\r\n";

class TextProgramCommands : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        WriteFile(File("gauge.pxt"), kGauge);
        WriteFile(File("bracket.pxt"), "DIM K AS INTEGER\r\nK=1\r\n");
        // This file has another extension. WillPick expects exactly "bracket" and "gauge", so a
        // list that also took in .prg files would fail there.
        WriteFile(File("other.prg"), "not a text program");
    }

    std::filesystem::path File(const std::string& name) const { return home / "Program" / name; }
    static void WriteFile(const std::filesystem::path& file, std::string_view text) {
        // An ASSERT macro needs a function that returns void, and on failure it leaves this
        // helper, not the test that called it.
        ASSERT_TRUE(SaveText(file, text));
    }
    // A file that cannot be read gives an empty list, so a missing file fails the comparison of
    // its lines instead of throwing.
    std::vector<std::string> Lines(const std::string& name) const {
        return ReadLines(File(name)).value_or(std::vector<std::string>{});
    }

    // Queues the handling of the part list. The name is captured by value because the handler runs
    // later, when the command opens the list and this call has long returned. The list must hold
    // exactly the two part files of SetUp, in that order and without extensions, so a test that
    // has written a third one before the pick queues its own handler.
    void WillPick(std::string name) {
        dialogs.Expect([name](WindowDriver& list) {
            EXPECT_EQ(list.Title(), "Part");
            EXPECT_THAT(list.EntriesOf(Id::Selection), ElementsAre("bracket", "gauge"));
            list.Choose(Id::Selection, name);
            list.Ok();
        });
    }
    /// The run-time modifier dialog, with its one field set to `count`.
    void WillSetCount(std::string count) {
        dialogs.Expect([count](WindowDriver& properties) {
            // The field must start at the 7 of the line N=7, so this helper fits as long as
            // gauge.pxt still has its first text.
            EXPECT_EQ(properties.TextOf("Integer 1"), "7");
            properties.Screenshot("part_properties");
            properties.Type("Integer 1", count);
            properties.Ok();
        });
    }
    // Compares the whole name with every program line, from 0 up to the total, so "R1" does not
    // match a longer name.
    static bool HasStep(const std::string& name) {
        for (int line = 0; line < Engine().GetTotal(); ++line)
            if (Engine().GetItem(line)->m_strName == name)
                return true;
        return false;
    }
    static double X() {
        // If the variable is missing, the check fails and -1 comes back, a value that no test here
        // expects.
        double x = -1;
        EXPECT_TRUE(Engine().GetVariables().GetDouble("X", x));
        return x;
    }
    static int Count() {
        int n = -1;
        EXPECT_TRUE(Engine().GetVariables().GetInt("N", n));
        return n;
    }
};

TEST_F(TextProgramCommands, LoadPartReplacesTheProgramAndAsksForTheModifiers) {
    EXPECT_FALSE(IsEnabled(CommandId::PartProperties)) << "a program without modifiers";
    AddPlainStep("Mine");
    // With the flag cleared there is no change to ask about, so the test queues no answer to the
    // save question.
    Doc().SetModifiedFlag(false);
    WillPick("gauge");
    WillSetCount("9");
    Command(CommandId::LoadPart);

    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    // One MODIFY.VARIABLE line in the file makes one modifier, and that is what enables Part
    // Properties.
    EXPECT_EQ(Engine().GetModifierArraySize(), 1);
    EXPECT_TRUE(IsEnabled(CommandId::PartProperties));
    EXPECT_FALSE(HasStep("Mine"));
    EXPECT_TRUE(HasStep("R1"));
    // Putting the operator's 9 into the program during the load does not count as a change of the
    // document.
    EXPECT_FALSE(Doc().IsModified());
    // The operator's value is written back into the variable's line.
    EXPECT_THAT(Lines("gauge.pxt"), testing::Contains("N=9"));
}

// The sample program's rows went to the folder that a text program loaded before it had named,
// and System Setup then kept that folder in the settings.
TEST_F(TextProgramCommands, ATextProgramsResultFolderHoldsForItsRunsOnlyAndIsShownMeanwhile) {
    const std::filesystem::path elsewhere = home / "Elsewhere";
    // Replaces the fixture's bracket.pxt before the load. RESULTPATH gives the folder and
    // RESULTNAME the name, and the status line and the title are expected to show both joined, as
    // in Elsewhere/Bracket.
    WriteFile(File("bracket.pxt"), "RESULTPATH " + elsewhere.string() +
                                       "\r\nRESULTNAME Bracket\r\nDIM K AS INTEGER\r\nK=1\r\n");
    WillPick("bracket");
    Command(CommandId::LoadPart);
    EXPECT_EQ(Engine().GetResultFolder(), elsewhere);
    // On the status line, which stands through the runs; a title bar is not on every screen.
    const auto statusLine = [this] { return Doc().FindView<CFeatureView>()->RightEdgeText(); };
    EXPECT_THAT(statusLine(), testing::HasSubstr((elsewhere / "Bracket").string()));
    EXPECT_THAT(App().MainFrame().windowTitle().toStdString(),
                testing::HasSubstr((elsewhere / "Bracket").string()));
    Window().Screenshot("text_program_results_elsewhere");

    desktop.WillAnswer(Answer::No);
    Command(CommandId::New);
    // New drops the text program, and with it the folder falls back to the one under home.
    EXPECT_EQ(Engine().GetResultFolder(), home / "Result");
    EXPECT_THAT(statusLine(), testing::Not(testing::HasSubstr("Results to")));
    EXPECT_THAT(App().MainFrame().windowTitle().toStdString(),
                testing::Not(testing::HasSubstr("Results to")));
    ASSERT_TRUE(App().SaveSettings());
    // The settings are read back from the file on disk by a separate Profile, so the checks see
    // what was really stored and not the values in memory.
    const Profile saved{home / "Settings/kep.ini"};
    EXPECT_THAT(saved.GetString("Result", "Path"), testing::Not(testing::HasSubstr("Elsewhere")));
    EXPECT_THAT(saved.GetString("Program", "FileName"),
                testing::Not(testing::HasSubstr("Bracket")));
}

TEST_F(TextProgramCommands, CancelAtTheSaveQuestionKeepsTheChangedProgram) {
    AddPlainStep("Mine");
    // The flag is set so that the load has a change to ask about. The gauge part is chosen in the
    // list, but the program in memory must survive the Cancel: R1 would show that gauge had been
    // loaded after all.
    Doc().SetModifiedFlag(true);
    dialogs.Expect([](WindowDriver& list) {
        list.Choose(Id::Selection, "gauge");
        list.Ok();
    });
    desktop.WillAnswer(Answer::Cancel);
    Command(CommandId::LoadPart);
    EXPECT_TRUE(HasStep("Mine"));
    EXPECT_FALSE(HasStep("R1"));
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(TextProgramCommands, SavePartAsWritesTheTextAndSavePartWritesItThereAgain) {
    WillPick("bracket");
    Command(CommandId::LoadPart);
    // Without modifiers the load opens no second dialog, and none is queued.
    ASSERT_EQ(Engine().GetModifierArraySize(), 0);

    desktop.WillChoose(File("copy.pxt"));
    Command(CommandId::SavePartAs);
    EXPECT_EQ(desktop.LastFolder(), home / "Program");
    EXPECT_THAT(Lines("copy.pxt"), ElementsAre("DIM K AS INTEGER", "K=1"));

    // Emptying the copy makes the next check meaningful: the lines left by Save Part As would
    // otherwise pass even if Save Part wrote nothing.
    WriteFile(File("copy.pxt"), "");
    Command(CommandId::SavePart);
    EXPECT_THAT(Lines("copy.pxt"), ElementsAre("DIM K AS INTEGER", "K=1"));
    // The copy is now the file that Save Part writes to; the part it was loaded from must still
    // have its own lines.
    EXPECT_THAT(Lines("bracket.pxt"), ElementsAre("DIM K AS INTEGER", "K=1"));
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

// A program of steps has no part text: saving it as a part writes no file, and after New the part
// file loaded before keeps its lines.
TEST_F(TextProgramCommands, SavingAProgramWithoutPartTextWritesNothingAndSaysWhy) {
    const std::string why =
        "This program was not loaded from a part file (*.pxt): it has no part text to save.";
    AddPlainStep("Mine");
    Command(CommandId::SavePart);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(why));
    // A file name is ready for the command, so the missing Mine.pxt below comes from the missing
    // part text and not from a cancelled choice.
    desktop.WillChoose(File("Mine.pxt"));
    Command(CommandId::SavePartAs);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(why));
    EXPECT_FALSE(std::filesystem::exists(File("Mine.pxt")));

    Doc().SetModifiedFlag(false);
    WillPick("bracket");
    Command(CommandId::LoadPart);
    // The text must be there before New and gone after it. Otherwise the last Save Part would not
    // meet the case in question: a part file was loaded earlier, but there are no lines left to
    // write into it.
    ASSERT_GT(Engine().GetTextProgramTotal(), 0);
    Command(CommandId::New);
    ASSERT_EQ(Engine().GetTextProgramTotal(), 0);
    Command(CommandId::SavePart);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(why));
    EXPECT_THAT(Lines("bracket.pxt"), ElementsAre("DIM K AS INTEGER", "K=1"));
}

TEST_F(TextProgramCommands, RunPartRunsTheLoadedProgramWithTheOperatorsValues) {
    WillPick("gauge");
    // Between the part list and the modifiers comes a question, which OK answers; the three
    // handlers follow that order.
    dialogs.Expect([](WindowDriver& question) { question.Ok(); });
    WillSetCount("9");
    const int runs = Engine().GetRunCounter();
    Command(CommandId::RunPart);
    // The run goes on after the command has returned. qWaitFor keeps processing events until the
    // engine is idle, and gives up after 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 20000));
    EXPECT_EQ(Engine().GetRunCounter(), runs + 1);
    // X starts at 0 and the Math step sets it to 2.5 * 4 = 10, so 10 shows that the step ran.
    EXPECT_DOUBLE_EQ(X(), 10.0);
    EXPECT_EQ(Count(), 9);
}

TEST_F(TextProgramCommands, RunPartGoesBackForAnotherProgramAndToTheQuestionOnRepeat) {
    // The path is: bracket, Go Back at the question, gauge, OK, Go Back at the modifiers, OK at
    // the question again, and then 4 as the count. The first Go Back leads to the list, the second
    // one only to the question. The modifiers then show 7 again, as WillSetCount checks.
    WillPick("bracket");
    dialogs.Expect([](WindowDriver& question) { question.Click("Go Back"); });
    WillPick("gauge");
    dialogs.Expect([](WindowDriver& question) { question.Ok(); });
    dialogs.Expect([](WindowDriver& properties) { properties.Click("Go Back"); });
    dialogs.Expect([](WindowDriver& question) { question.Ok(); });
    WillSetCount("4");
    Command(CommandId::RunPart);
    ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 20000));
    EXPECT_DOUBLE_EQ(X(), 10.0);
    EXPECT_EQ(Count(), 4);
}

// Before a part is measured, the program list marks a measurement only where its own line fails
// it: the holes are written 8 mm apart, which 7.98 +0.05 -0.05 passes and 8.05 +-0.01 does not.
TEST_F(TextProgramCommands, AnOpenedProgramMarksTheMeasurementsThatTheirTolerancesFail) {
    WriteFile(File("plate.pxt"),
              "UNIT 1\r\n"
              "CONTROL.MOVEALLABS 16, 15, 0\r\n"
              "EDGE1 = TOOL.CIRCLE 0, 0, 2, 0, 0, 125, 175, 0, 0, 1, 0\r\n"
              "CONTROL.MOVEINC 0, 8\r\n"
              "H2 = TOOL.CIRCLE 0, 0, 2, 0, 0, 75, 125, 0, 0, 1, 0\r\n"
              "D1 = MEASURE.DISTANCE 0,0,3,1,7.98,0.05,0.05,MCS,EDGE1,H2\r\n"
              "D2 = MEASURE.DISTANCE 0,0,3,1,8.05,0.01,0.01,MCS,EDGE1,H2\r\n");
    // WillPick cannot serve here, since plate.pxt is a third entry in the list.
    dialogs.Expect([](WindowDriver& list) {
        list.Choose(Id::Selection, "plate");
        list.Ok();
    });
    Command(CommandId::LoadPart);
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    ASSERT_TRUE(HasStep("D2"));
    const CProgramModel& lines = Doc().FindView<CProgramView>()->Model();
    // D1 and D2 are the last two lines, at total - 2 and total - 1. For D1 the limits are 7.93 and
    // 8.03, which hold the 8 mm; for D2 they are 8.04 and 8.06, which do not.
    EXPECT_FALSE(lines.IsFailed(Engine().GetTotal() - 2));
    EXPECT_TRUE(lines.IsFailed(Engine().GetTotal() - 1));
}

}  // namespace
}  // namespace kep
