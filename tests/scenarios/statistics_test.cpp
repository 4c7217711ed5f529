// Statistics switched on from the statistics view's own bar, collected over runs of the demo
// machine's program, and kept with the program in its statistics file.
#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

#include "app/views/stat_view.h"
#include "demo_machine.h"
#include "engine/core/records/format.h"
#include "engine/output/statistics/stat_collect.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

class Statistics : public DemoMachineTest {
protected:
    void SetUp() override { StartDemoMachine(); }

    /// Collecting, and keeping what was collected with the program.
    void SwitchToAuto() {
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Screenshot("statistics_setting");
            sheet.Click(Id::Auto);
            sheet.Ok();
        });
        Window().Command(CommandId::StatisticsSetting);
    }

    void SwitchOff() {
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Click(TextId::None);
            sheet.Ok();
        });
        Window().Command(CommandId::StatisticsSetting);
    }

    static int DistanceValues() {
        const CStatList* distance = Engine().GetStatList(0);
        return distance ? distance->GetCount() : 0;
    }
};

TEST_F(Statistics, SwitchedOnFromTheViewFillItOverRunsAndStayWithTheProgram) {
    ShowResultPage();
    EXPECT_FALSE(IsEnabled(CommandId::ShowStatistics)) << "nothing collected yet";
    SwitchToAuto();
    for (int run = 0; run < 3; ++run)
        RunOnTheWindow();
    ShowResultPage();
    ASSERT_EQ(Engine().GetStatCollectSize(), 1) << "the distance alone is a measurement";
    EXPECT_EQ(Engine().GetStatList(0)->name, "Dist1");
    EXPECT_EQ(DistanceValues(), 3);
    EXPECT_TRUE(IsEnabled(CommandId::ShowStatistics));
    Window().Screenshot("statistics_three_runs");

    desktop.WillChoose(home / "Program/sample.prg");
    Window().Command(CommandId::Open);
    EXPECT_EQ(DistanceValues(), 3) << "the program's statistics file is read again";
    EXPECT_TRUE(IsEnabled(CommandId::ShowStatistics)) << "their figures are there before a run";
    RunOnTheWindow();
    EXPECT_EQ(DistanceValues(), 4);
    ShowResultPage();
    Window().Screenshot("statistics_after_reopening");
}

// Opened while statistics were off, the program is not tied to its statistics file; switched on
// again, it takes the file up as opening it would, and the runs go on with what the file holds.
TEST_F(Statistics, SwitchedOnAgainAfterReopeningGoOnWithTheProgramsFile) {
    ShowResultPage();
    SwitchToAuto();
    for (int run = 0; run < 2; ++run)
        RunOnTheWindow();
    SwitchOff();
    desktop.WillChoose(home / "Program/sample.prg");
    Window().Command(CommandId::Open);
    RunOnTheWindow();
    SwitchToAuto();
    EXPECT_EQ(DistanceValues(), 2) << "the file's runs, in place of the one run while off";
    for (int run = 0; run < 2; ++run)
        RunOnTheWindow();
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_EQ(DistanceValues(), 4);
    CStatCollect kept;
    ASSERT_TRUE(kept.Open(home / "Result/sample.sta"));
    ASSERT_EQ(kept.GetLists().size(), 1u);
    EXPECT_EQ(kept.GetLists().front().GetCount(), 4);
}

// Saved under a new name, the program takes its statistics along at once: a new program in
// between must not drop the runs collected before the save.
TEST_F(Statistics, RunsCollectedBeforeASaveAsOutlastANewProgramAndAreOpenedWithIt) {
    ShowResultPage();
    SwitchToAuto();
    for (int run = 0; run < 2; ++run)
        RunOnTheWindow();
    const auto copy = home / "Program/copy.prg";
    desktop.WillChoose(copy);
    Window().Command(CommandId::SaveAs);
    Window().Command(CommandId::New);
    ASSERT_EQ(DistanceValues(), 0);
    desktop.WillChoose(copy);
    Window().Command(CommandId::Open);
    ShowResultPage();
    Window().Screenshot("statistics_saved_as_reopened");
    EXPECT_EQ(DistanceValues(), 2) << "the runs before the save";
    RunOnTheWindow();
    EXPECT_EQ(DistanceValues(), 3);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    CStatCollect kept;
    ASSERT_TRUE(kept.Open(home / "Result/copy.sta"));
    ASSERT_EQ(kept.GetLists().size(), 1u);
    EXPECT_EQ(kept.GetLists().front().GetCount(), 3);
    CStatCollect before;
    ASSERT_TRUE(before.Open(home / "Result/sample.sta"));
    EXPECT_EQ(before.GetLists().front().GetCount(), 2)
        << "the program's old file is left as it was";
}

// Saved onto a name whose statistics file already holds runs, the program takes that file's
// statistics up, and the charts show them at once rather than the ones collected before.
TEST_F(Statistics, TheChartsShowWhatASaveAsTakesUpAtOnce) {
    ShowResultPage();
    SwitchToAuto();
    for (int run = 0; run < 3; ++run)
        RunOnTheWindow();
    std::filesystem::copy_file(home / "Result/sample.sta", home / "Result/held.sta");
    desktop.WillAnswer(Answer::Ok);
    Window().Command(CommandId::ClearStatistics);
    RunOnTheWindow();
    ASSERT_EQ(DistanceValues(), 1);
    QWidget& charts = Doc().FindView<CStatView>()->Widget();
    const QImage before = WindowDriver{charts}.Screenshot("statistics_before_save_as");

    desktop.WillChoose(home / "Program/held.prg");
    Window().Command(CommandId::SaveAs);
    ASSERT_EQ(DistanceValues(), 3) << "the runs that held.sta holds";
    const QImage shown = WindowDriver{charts}.Screenshot("statistics_after_save_as");
    Doc().FindView<CStatView>()->OnUpdate(Hint::Display, {});
    const QImage drawnAnew = WindowDriver{charts}.Screenshot("statistics_drawn_anew");
    EXPECT_NE(drawnAnew, before);
    EXPECT_EQ(shown, drawnAnew) << "the charts show what the collection holds";
}

// Runs collected by hand are kept in no file: switched to Auto on a program whose statistics
// file holds runs of its own, the operator is asked which to keep rather than lose them unsaid.
TEST_F(Statistics, SwitchedToAutoOverAFileThatHoldsRunsAsksBeforeDroppingThoseCollectedByHand) {
    ShowResultPage();
    SwitchToAuto();
    for (int run = 0; run < 2; ++run)
        RunOnTheWindow();
    const std::string file = (home / "Result/sample.sta").string();
    const auto switchByHandAndRun = [&](Answer answer) {
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Click(Id::Manual);
            sheet.Ok();
        });
        Window().Command(CommandId::StatisticsSetting);
        desktop.WillChoose(home / "Program/sample.prg");
        Window().Command(CommandId::Open);
        for (int run = 0; run < 3; ++run)
            RunOnTheWindow();
        ASSERT_EQ(DistanceValues(), 3) << "opened anew, the runs by hand alone";
        desktop.WillAnswer(answer);
        SwitchToAuto();
    };
    const std::string asked =
        file +
        " already holds statistics. Write the ones collected so far over "
        "them? No opens the file's statistics and drops the ones collected so far.";

    switchByHandAndRun(Answer::No);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(asked));
    EXPECT_EQ(DistanceValues(), 2) << "the file's";

    switchByHandAndRun(Answer::Yes);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(asked));
    EXPECT_EQ(DistanceValues(), 3);
    CStatCollect kept;
    ASSERT_TRUE(kept.Open(file));
    EXPECT_EQ(kept.GetLists().front().GetCount(), 3) << "written into the file at once";
    RunOnTheWindow();
    EXPECT_EQ(DistanceValues(), 4);
}

TEST_F(Statistics, AutoNeverOverwritesStatisticsThatWereNotReadBack) {
    const std::string earlier = "statistics of earlier runs";
    home.Write("Result/sample.sta", earlier);
    ShowResultPage();
    SwitchToAuto();
    RunOnTheWindow();
    EXPECT_THAT(desktop.TakeMessages(), testing::Contains(testing::HasSubstr("sample.sta")));
    EXPECT_EQ(home.Read("Result/sample.sta"), earlier);
}

// The result list's format lives in the program as well, so a change to it is a change to the
// program, which opening it again must not drop without asking.
TEST_F(Statistics, TheIncludedStatisticOfTheResultListIsKeptWithTheProgram) {
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::View);
        sheet.SetChecked(Id::IncludeStatistic);
        sheet.Ok();
    });
    Window().Command(CommandId::ResultFormat);
    desktop.WillAnswer(Answer::Yes);
    desktop.WillChoose(home / "Program/sample.prg");
    Window().Command(CommandId::Open);
    EXPECT_THAT(desktop.TakeMessages(), testing::Contains(Tr(TextId::AskSaveProgram)));
    EXPECT_EQ(Engine().GetFormat(FormatTarget::Screen).m_wIncludeStatistic, 1);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::View);
        EXPECT_TRUE(sheet.IsChecked(Id::IncludeStatistic));
        sheet.Cancel();
    });
    Window().Command(CommandId::ResultFormat);
}

TEST_F(Statistics, OkOnTheFormatWithoutAChangeLeavesTheProgramUnchanged) {
    dialogs.Expect([](WindowDriver& sheet) { sheet.Ok(); });
    Window().Command(CommandId::ResultFormat);
    desktop.WillChoose(home / "Program/sample.prg");
    Window().Command(CommandId::Open);
    EXPECT_THAT(desktop.TakeMessages(),
                testing::Not(testing::Contains(Tr(TextId::AskSaveProgram))));
}

}  // namespace
}  // namespace kep
