// Commands of the menus that ask for something or show a list: each asks in words, and says why
// when there is nothing it could do.
#include <gmock/gmock.h>

#include <QTest>

#include "app/graphics/part_view.h"
#include "app/ui/language/phrase.h"
#include "demo_machine.h"
#include "engine/core/program/step.h"
#include "engine/core/records/item.h"
#include "engine/steps/flow/jump_features.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

// Drives menu commands on the simulated machine and checks what reaches the operator (dialogs,
// messages, list entries, the graphic's scale) together with the steps left in the engine's
// program. Tests start the machine themselves, with the demo program of four steps as the baseline
// for their counts. A handler for an expected dialog is registered before the command that opens
// it, and its checks run inside that dialog.
class OperatorCommands : public DemoMachineTest {
protected:
    static void WaitForTheRun() {
        // Waiting this way keeps Qt's events going, up to 20 seconds. The fatal assertion needs a
        // void function and returns from this helper alone, so the calling test carries on.
        ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 20000));
    }
};

TEST_F(OperatorCommands, RunRepeatAsksForTheNumberOfRunsAndTheHistoryListsThem) {
    StartDemoMachine(5000);
    dialogs.Expect([](WindowDriver& input) {
        input.Screenshot("run_repeat");
        EXPECT_EQ(input.Title(), "Run Repeat...") << "the menu's text";
        input.Type(TextId::NumberOfRuns, "3");
        input.Ok();
    });
    Window().Command(CommandId::RunRepeat);
    // The history is opened after the run has ended, so that its counts are final.
    WaitForTheRun();

    const std::string program = (home / "Program/sample.prg").string();
    dialogs.Expect([&program](WindowDriver& history) {
        history.Screenshot("run_history");
        EXPECT_THAT(history.EntriesOf(TextId::Program), ElementsAre(program));
        const std::vector<std::string> lines = history.EntriesOf("Runs");
        // Guards the indexing below: a shorter list leaves the handler here.
        ASSERT_EQ(lines.size(), 5U) << "the count, then a date, the counts and a gap for the run";
        EXPECT_EQ(lines[0], "1") << "the repeats are one run";
        // The first number must not start with zero, so "12 : 0" matches while "0 : 0", a run that
        // counted nothing, does not.
        EXPECT_THAT(lines[3], testing::MatchesRegex("[1-9][0-9]* : 0")) << "none failed";
        history.Ok();
    });
    Window().Command(CommandId::History);
}

TEST_F(OperatorCommands, ExecuteNeedsASectionAndOpensOnTheFirst) {
    StartDemoMachine(5000);
    Window().Command(CommandId::Execute);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::SetSectionFirst)));
    EXPECT_EQ(Engine().GetTotal(), 4) << "no step is made";

    Window().Command(CommandId::Section);
    ASSERT_EQ(Engine().GetTotal(), 5);
    // A copy of the name, which stays valid while the next command adds a step.
    const std::string section = Engine().GetItem(4)->m_strName;
    dialogs.Expect([&section](WindowDriver& browse) {
        browse.Screenshot("execute_section");
        EXPECT_THAT(browse.TextOf(Id::Selection), testing::HasSubstr(section));
        browse.Ok();
    });
    Window().Command(CommandId::Execute);
    ASSERT_EQ(Engine().GetTotal(), 6);
    const CItem& execute = *Engine().GetItem(5);
    EXPECT_EQ(execute.m_wKind, StepKind::Execute);
    // The dialog was confirmed without choosing anything, so the target is the section it offered
    // by itself.
    EXPECT_EQ(JumpStep{execute}.Target(), section);
}

TEST_F(OperatorCommands, RunPartSaysWhenTheProgramFolderHoldsNoPartFile) {
    StartDemoMachine(5000);
    Window().Command(CommandId::RunPart);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::NoPartPrograms)));
    EXPECT_EQ(Engine().GetTotal(), 4) << "the program stays";
}

// On a machine with a stage the part's graphic fits a program named at the start, and with Auto
// Fit, as installed, one opened with File > Open. Without Auto Fit, File > Open shows the program
// on the whole stage (scale 1), and Zoom All fits it again.
TEST_F(OperatorCommands, ThePartsGraphicFitsAnOpenedProgramUnlessAutoFitIsOff) {
    StartDemoMachine(3000);
    ASSERT_TRUE(Settings().system.graphAutoFit);
    ShowResultPage();
    // Renders the graphic first and drops the image, so that the scale read is that of the current
    // drawing.
    const auto shownScale = [] {
        Doc().FindView<CKEView>()->grabFramebuffer();
        return Doc().GetGraphViewport(0).scale;
    };
    const double fitted = shownScale();
    EXPECT_GT(fitted, 5) << "two holes 10 mm apart fill much of the graphic";

    // Auto Fit off comes last: it leaves the scale at 1, so the Zoom All below has something to
    // change.
    for (const bool autoFit : {true, false}) {
        SCOPED_TRACE(autoFit ? "Auto Fit" : "no Auto Fit");
        Settings().system.graphAutoFit = autoFit;
        desktop.WillChoose(home / "Program/sample.prg");
        Window().Command(CommandId::Open);
        ASSERT_EQ(Engine().GetTotal(), 4);
        EXPECT_DOUBLE_EQ(shownScale(), autoFit ? fitted : 1);
    }
    Window().Command(CommandId::ZoomAll);
    EXPECT_DOUBLE_EQ(shownScale(), fitted);
}

TEST_F(OperatorCommands, TheRunMatrixIsSetUpFromTheFileMenuAndRunInMatrixMode) {
    StartDemoMachine(5000);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("matrix_setup");
        sheet.Cancel();
    });
    Window().Command(CommandId::SetupMatrix);
    Window().Command(CommandId::MatrixMode);
    Window().Screenshot("matrix_mode");
    // Holds although the set-up sheet was cancelled.
    EXPECT_TRUE(IsEnabled(CommandId::RunMatrix));
}

}  // namespace
}  // namespace kep
