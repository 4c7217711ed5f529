#include <gmock/gmock.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/frames/main_frame.h"
#include "app/frames/panes/result_lists.h"
#include "app/frames/view_modes.h"
#include "app/ui/commands/command_router.h"
#include "app/views/control_panel.h"
#include "app/views/result_view.h"
#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/core/units.h"
#include "engine/engine.h"
#include "engine/output/statistics/stat_collect.h"
#include "platform/files/installation.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/popup_menu.h"

namespace kep {
namespace {

class ResultList : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        using enum OutputColumn;
        Engine().GetFormat(FormatTarget::Screen).m_arrOutput = {
            Name, Type, Unit, Actual, Nominal, Plus, Minus, Deviation, OutOfTolerance, PassFail};
    }

    void AddResult(std::string name, ResultType type) {
        CResult result{type, ResultUnit::Length, 0, 1.0, 1.0, 0.01, 0.01};
        result.m_strName = std::move(name);
        Engine().AddResult(std::move(result));
    }

    /// The statistics page in millimetres, at `digits` decimals, with one characteristic that has
    /// the values given, against a nominal of 1 mm +-0.1 mm.
    void ShowStatistics(int digits, std::initializer_list<double> millimetres) {
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().GetControl().displayDigits = digits;
        Engine().GetControl().doStat = 1;
        CStatCollect& collect = Engine().GetStatCollect();
        for (const double value : millimetres) {
            CResult result{ResultType::PlusMinus,
                           ResultUnit::Length,
                           0,
                           value / 25.4,
                           1.0 / 25.4,
                           0.1 / 25.4,
                           0.1 / 25.4};
            result.m_strName = "D1";
            collect.AddStat(result);
        }
        collect.GenerateResults();
        Settings().system.page = Page::Statistics;
        Doc().UpdateAllViews(Hint::Everything);
    }

    std::vector<std::string> ResultNames() {
        std::vector<std::string> names;
        for (int index = 0; index < Engine().GetResultTotal(); ++index)
            names.push_back(Engine().GetResult(index)->m_strName);
        return names;
    }
};

/// The result commands that the menu which `open` shows offers, in their order.
std::vector<CommandId> OfferedByNextMenu(const std::function<void()>& open) {
    using enum CommandId;
    CommandRouter& commands = Application::Instance().Commands();
    std::vector<CommandId> offered;
    for (QAction* action : ActionsOfNextPopup(open)) {
        for (const CommandId id :
             {ShowMeasurements, ShowFeatures, ClearAllResults, DeleteResult, ReviewResults, Review,
              PrintResults, SaveResults, SendResults, SendResultsToExcel}) {
            if (action == &commands.ActionOf(id))
                offered.push_back(id);
        }
    }
    return offered;
}

std::vector<int> SecondSelection(const CEngine& engine) {
    std::vector<int> rows;
    for (int index = 0; index < engine.GetSelectionTotal1(); ++index)
        rows.push_back(engine.GetSelection1(index));
    return rows;
}

// The right button hands the selected rows to the menu's commands; a column title opens the same
// menu and leaves the selection the commands act on as it was.
TEST_F(ResultList, TheRightButtonOrATitleOpensTheResultMenu) {
    for (const char* name : {"D1", "D2", "D3", "D4"})
        AddResult(name, ResultType::PlusMinus);
    App().MainFrame().ShowPage(Page::Result);
    CResultListCtrl& list = Doc().FindView<CResultView>()->List();
    Doc().UpdateAllViews(Hint::Reloaded);
    ASSERT_TRUE(ServeUntil([&] { return list.isVisible() && list.model()->rowCount() == 4; }));
    const auto rightClick = [&] {
        const QPoint at = list.visualRect(list.model()->index(1, 0)).center();
        QContextMenuEvent event{QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at)};
        QApplication::sendEvent(list.viewport(), &event);
    };
    const auto clickTitle = [&] {
        QHeaderView& titles = *list.horizontalHeader();
        QTest::mouseClick(titles.viewport(), Qt::LeftButton, {},
                          {titles.sectionViewportPosition(1) + 5, titles.height() / 2});
    };
    using enum CommandId;
    const std::vector<CommandId> full = {ShowMeasurements, ShowFeatures, ClearAllResults,
                                         DeleteResult,     Review,       PrintResults,
                                         SaveResults,      SendResults,  SendResultsToExcel};

    list.selectionModel()->select(list.model()->index(3, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.selectionModel()->select(list.model()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(OfferedByNextMenu(rightClick), full);
    EXPECT_EQ(SecondSelection(Engine()), (std::vector<int>{0, 3}));

    list.selectionModel()->select(list.model()->index(2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(OfferedByNextMenu(clickTitle), full);
    EXPECT_EQ(SecondSelection(Engine()), (std::vector<int>{0, 3})) << "a title copies nothing";

    // The inspection edition's menu reviews defects, and leaves the selection alone.
    Settings().typeCode = Edition::Inspection;
    list.clearSelection();
    EXPECT_EQ(OfferedByNextMenu(rightClick),
              (std::vector<CommandId>{ReviewResults, PrintResults, SaveResults}));
    EXPECT_EQ(SecondSelection(Engine()), (std::vector<int>{0, 3}));
}

// Only an idle engine moves: in teach mode the same double click leaves the stage where it is.
TEST_F(ResultList, ADoubleClickOnARowDrivesTheStageToWhereItsResultWasMeasured) {
    for (const double x : {1.0, 2.0, 4.0}) {
        CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, 1.0, 1.0, 0.01, 0.01};
        result.m_dPos = {x, 2, 1, 0};
        Engine().AddResult(std::move(result));
    }
    Stage().JumpTo({3, 2, 1, 0});
    App().MainFrame().ShowPage(Page::Result);
    CResultListCtrl& list = Doc().FindView<CResultView>()->List();
    Doc().UpdateAllViews(Hint::Reloaded);
    ASSERT_TRUE(ServeUntil([&] { return list.isVisible() && list.model()->rowCount() == 3; }));
    const auto doubleClick = [&](int row) {
        const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        Sleep(20s);
        return Stage().TruePosition()[kAxisX];
    };

    Engine().SetMode(WorkMode::Teach);
    EXPECT_NEAR(doubleClick(1), 3, 1e-3);
    Engine().SetMode(WorkMode::Idle);
    EXPECT_NEAR(doubleClick(1), 2, 1e-3);
    EXPECT_NEAR(doubleClick(2), 4, 1e-3);
}

/// Rows that are not listed leave gaps between the row numbers and the results' places.
TEST_F(ResultList, DeletingARowDeletesItsOwnResult) {
    Engine().GetControl().resultScope = ResultScope::Measurements;
    AddResult("F1", ResultType::FeaturePosition);
    AddResult("D1", ResultType::PlusMinus);
    AddResult("F2", ResultType::FeaturePosition);
    AddResult("D2", ResultType::PlusMinus);
    CResultView& view = *Doc().FindView<CResultView>();
    Doc().UpdateAllViews(Hint::Reloaded);
    ASSERT_EQ(view.Model().rowCount(), 2);
    Window();
    App().MainFrame().ShowPage(Page::Result);

    view.List().setCurrentIndex(view.Model().index(1, 0));
    Command(CommandId::DeleteResult);
    EXPECT_THAT(ResultNames(), testing::ElementsAre("F1", "D1", "F2"));
    EXPECT_EQ(view.Model().rowCount(), 1);

    // No row chosen: nothing goes.
    view.List().setCurrentIndex({});
    App().SendCommand(CommandId::DeleteResult);
    EXPECT_THAT(ResultNames(), testing::ElementsAre("F1", "D1", "F2"));
}

// Delete takes the row chosen in the list, so it waits for a list the page shows, and for an idle
// engine with a result to delete, however it is given.
TEST_F(ResultList, DeleteWaitsForAListInView) {
    AddResult("D1", ResultType::PlusMinus);
    AddResult("D2", ResultType::PlusMinus);
    CResultView& view = *Doc().FindView<CResultView>();
    Doc().UpdateAllViews(Hint::Reloaded);
    Window();
    CMainFrame& frame = App().MainFrame();
    const auto choose = [&view](int row) {
        view.List().setCurrentIndex(view.Model().index(row, 0));
        ASSERT_EQ(view.List().currentIndex().row(), row);
    };
    for (const Page page : {Page::Measure, Page::Statistics}) {
        SCOPED_TRACE(static_cast<int>(page));
        frame.ShowPage(page);
        ASSERT_FALSE(view.List().isVisible());
        choose(0);
        EXPECT_FALSE(Application::Instance().Commands().IsEnabled(CommandId::DeleteResult));
        EXPECT_FALSE(App().SendCommand(CommandId::DeleteResult));
        EXPECT_THAT(ResultNames(), testing::ElementsAre("D1", "D2"));
    }

    frame.ShowPage(Page::Result);
    ASSERT_TRUE(view.List().isVisible());
    choose(0);
    Engine().SetMode(WorkMode::Teach);
    EXPECT_FALSE(App().SendCommand(CommandId::DeleteResult));
    Engine().SetMode(WorkMode::Idle);
    Command(CommandId::DeleteResult);
    EXPECT_THAT(ResultNames(), testing::ElementsAre("D2"));
}

// Clear All empties the list only while nothing runs, and not when there is nothing to clear.
TEST_F(ResultList, ClearAllWaitsForAnIdleEngineAndAResult) {
    CResultView& view = *Doc().FindView<CResultView>();
    Window();
    App().MainFrame().ShowPage(Page::Result);
    EXPECT_FALSE(App().SendCommand(CommandId::ClearAllResults)) << "no results";
    AddResult("D1", ResultType::PlusMinus);
    AddResult("D2", ResultType::PlusMinus);
    Doc().UpdateAllViews(Hint::Reloaded);
    for (const WorkMode busy : {WorkMode::Teach, WorkMode::Run}) {
        Engine().SetMode(busy);
        EXPECT_FALSE(Application::Instance().Commands().IsEnabled(CommandId::ClearAllResults));
        EXPECT_FALSE(App().SendCommand(CommandId::ClearAllResults));
        EXPECT_THAT(ResultNames(), testing::ElementsAre("D1", "D2"));
    }
    Engine().SetMode(WorkMode::Idle);
    Command(CommandId::ClearAllResults);
    EXPECT_THAT(ResultNames(), testing::IsEmpty());
    EXPECT_EQ(view.Model().rowCount(), 0);
}

/// The texts of a row, under the column headings the operator reads.
std::map<std::string, std::string> ShownRow(CResultListCtrl& list, int row) {
    std::map<std::string, std::string> shown;
    const QAbstractItemModel& model = *list.model();
    for (int column = 0; column < model.columnCount(); ++column)
        shown[model.headerData(column, Qt::Horizontal).toString().toStdString()] =
            model.index(row, column).data().toString().toStdString();
    return shown;
}

TEST_F(ResultList, DeviationAndExcessAreShownAtTheResultsDigits) {
    Engine().GetControl().resultScope = ResultScope::Measurements;
    Engine().GetControl().displayDigits = 3;
    const double perInch = Engine().GetControl().unitFactor;
    for (const double actual : {10.06, 9.97}) {
        Engine().AddResult({ResultType::PlusMinus, ResultUnit::Length, 0, actual / perInch,
                            10.0 / perInch, 0.05 / perInch, 0.05 / perInch});
    }
    CResultView& view = *Doc().FindView<CResultView>();
    Doc().UpdateAllViews(Hint::Reloaded);
    ASSERT_EQ(view.Model().rowCount(), 2);
    const auto high = ShownRow(view.List(), 0);
    EXPECT_EQ(high.at("Dev."), "0.060");
    EXPECT_EQ(high.at("Out"), "0.010");
    const auto low = ShownRow(view.List(), 1);
    EXPECT_EQ(low.at("Dev."), "-0.030");
    EXPECT_EQ(low.at("Out"), "0.000");
}

/// The list shows a result's figures as the result file writes them: a distance that comes out
/// negative against a positive nominal is judged by its size, in both.
TEST_F(ResultList, ShowsTheFiguresOfTheResultFile) {
    Engine().GetControl().resultScope = ResultScope::Measurements;
    Engine().GetControl().displayDigits = 3;
    using enum OutputColumn;
    Engine().GetFormat(FormatTarget::File).m_arrOutput = {
        Name, Actual, Nominal, Plus, Minus, Deviation, OutOfTolerance, PassFail};
    const double perInch = Engine().GetControl().unitFactor;
    for (const double actual : {-10.06, 10.02, 9.9449}) {
        CResult result{ResultType::PlusMinus, ResultUnit::Length, 0,
                       actual / perInch,      10.0 / perInch,     0.05 / perInch,
                       0.05 / perInch};
        result.m_strName = "D1";
        Engine().CalTolerance(result);
        Engine().AddResult(std::move(result));
    }
    CResultView& view = *Doc().FindView<CResultView>();
    Doc().UpdateAllViews(Hint::Reloaded);
    ASSERT_EQ(view.Model().rowCount(), 3);
    const std::vector<std::vector<std::string>> written = {
        {"D1", "10.060", "10.000", "0.050", "0.050", "0.060", "0.010", "FAIL"},
        {"D1", "10.020", "10.000", "0.050", "0.050", "0.020", "0.000", "PASS"},
        {"D1", "9.945", "10.000", "0.050", "0.050", "-0.055", "-0.005", "FAIL"},
    };
    for (int row = 0; row < 3; ++row) {
        const auto shown = ShownRow(view.List(), row);
        std::istringstream file{Engine().GetStep(FormatTarget::File, *Engine().GetResult(row))};
        const std::vector<std::string> words{std::istream_iterator<std::string>{file}, {}};
        EXPECT_EQ(words, written[row]) << row;
        EXPECT_EQ((std::vector<std::string>{shown.at("Name"), shown.at("Actual"),
                                            shown.at("Nominal"), shown.at("Tol+"), shown.at("Tol-"),
                                            shown.at("Dev."), shown.at("Out"), shown.at("P/F")}),
                  written[row])
            << row;
    }
}

/// With the angle shown as degrees, minutes and seconds, so is every value of an angle.
TEST_F(ResultList, AnglesAreShownInDegreesMinutesAndSecondsWhenAskedFor) {
    Engine().GetControl().resultScope = ResultScope::Measurements;
    Engine().GetControl().angleUnit = AngleUnit::DegreesMinutesSeconds;
    constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
    Engine().AddResult({ResultType::PlusMinus, ResultUnit::Angle, 0,
                        (30 + 15.0 / 60 + 30.0 / 3600) * kRadiansPerDegree, 30 * kRadiansPerDegree,
                        0.1 * kRadiansPerDegree, 0.1 * kRadiansPerDegree});
    CResultView& view = *Doc().FindView<CResultView>();
    Doc().UpdateAllViews(Hint::Reloaded);
    ASSERT_EQ(view.Model().rowCount(), 1);
    const auto shown = ShownRow(view.List(), 0);
    EXPECT_EQ(shown.at("Actual"), "30°15'30\"");
    EXPECT_EQ(shown.at("Nominal"), "30°0'0\"");
    EXPECT_EQ(shown.at("Tol+"), "0°6'0\"");
    EXPECT_EQ(shown.at("Dev."), "0°15'30\"");
    EXPECT_EQ(shown.at("Out"), "0°9'30\"");
}

/// On the statistics page the view lists the figures of each characteristic in place of the
/// results.
TEST_F(ResultList, TheStatisticsPageListsEachCharacteristicsFigures) {
    ShowStatistics(3, {1.0, 1.2});
    CResultView& view = *Doc().FindView<CResultView>();
    EXPECT_FALSE(view.List().isVisibleTo(&view));
    EXPECT_FALSE(view.LaserList().isVisibleTo(&view));
    ASSERT_TRUE(view.StatisticsList().isVisibleTo(&view));

    const QAbstractItemModel& list = *view.StatisticsList().model();
    ASSERT_EQ(list.rowCount(), 1);
    std::vector<std::string> headings;
    std::vector<std::string> row;
    for (int column = 0; column < list.columnCount(); ++column) {
        headings.push_back(list.headerData(column, Qt::Horizontal).toString().toStdString());
        row.push_back(list.index(0, column).data().toString().toStdString());
    }
    EXPECT_THAT(headings, testing::ElementsAre("N", "Name", "Average", "Min", "Max", "Range",
                                               "Sigma", "CPK"));
    // The capability is not worked out, so it is left blank.
    EXPECT_THAT(row,
                testing::ElementsAre("1", "D1", "1.100", "1.000", "1.200", "0.200", "0.141", ""));

    Settings().system.page = Page::Result;
    Doc().UpdateAllViews(Hint::Everything);
    EXPECT_TRUE(view.List().isVisibleTo(&view));
    EXPECT_FALSE(view.StatisticsList().isVisibleTo(&view));
}

/// The list keeps only the last results that Result Limit allows. Once it has let one go it says
/// so above the list, and a save of the list, which writes what the list holds, says so on the
/// status line; the saved file keeps its rows as they always are.
TEST_F(ResultList, SaysOnceThatTheLimitLetTheOldestResultsGo) {
    Engine().GetControl().resultLimit = 3;
    const auto note = [] {
        auto* label = Doc().FindView<CResultView>()->findChild<QLabel*>("ResultLimitNote");
        return label && label->isVisibleTo(Doc().FindView<CResultView>())
                   ? label->text().toStdString()
                   : std::string{};
    };
    for (const char* name : {"D1", "D2", "D3"})
        AddResult(name, ResultType::PlusMinus);
    Doc().UpdateAllViews(Hint::Everything);
    EXPECT_EQ(note(), "") << "nothing was let go";

    for (const char* name : {"D4", "D5"})
        AddResult(name, ResultType::PlusMinus);
    Doc().UpdateAllViews(Hint::Everything);
    Command(CommandId::ResultPage);
    Window().Screenshot("result_limit_note");
    EXPECT_EQ(note(), "Only the last 3 results are kept (Result Limit).");
    ASSERT_EQ(ResultNames(), (std::vector<std::string>{"D3", "D4", "D5"}));

    const std::filesystem::path saved = home / "saved.txt";
    desktop.WillChoose(saved);
    Command(CommandId::SaveResultList);
    const std::string file = home.Read(saved);
    EXPECT_THAT(file, testing::HasSubstr("D5"));
    EXPECT_THAT(file, testing::Not(testing::HasSubstr("Result Limit")))
        << "the file's rows changed";
    EXPECT_EQ(Doc().FindView<CFeatureView>()->StatusText(),
              "Only the last 3 results are kept (Result Limit).");

    Command(CommandId::ClearResults);
    EXPECT_EQ(note(), "") << "after the list was emptied";
}

/// A figure of the statistics page stands whole in its column: a negative one of more than 100 mm
/// at six decimals is wider than the 60 pixels a column starts with.
TEST_F(ResultList, TheStatisticsPageWidensAColumnToItsFigures) {
    ShowStatistics(6, {-128.456789, -101.5});
    QTableView& list = Doc().FindView<CResultView>()->StatisticsList();
    const QAbstractItemView& cells = list;
    ASSERT_EQ(list.model()->rowCount(), 1);
    ASSERT_EQ(list.model()->index(0, 3).data().toString(), "-128.456789");
    for (int column = 1; column < list.model()->columnCount(); ++column) {
        EXPECT_GE(list.columnWidth(column), cells.sizeHintForColumn(column)) << column;
        EXPECT_GE(list.columnWidth(column), 60) << column;
    }
}

/// The operator's column widths are kept from one start to the next.
TEST_F(ResultList, TheColumnWidthsAreKept) {
    CResultListCtrl& list = Doc().FindView<CResultView>()->List();
    EXPECT_EQ(list.columnWidth(0), 50);
    for (int column = 1; column < 10 && column < list.model()->columnCount(); ++column)
        EXPECT_EQ(list.columnWidth(column), 52) << column;
    list.horizontalHeader()->resizeSection(2, 77);
    Restart();
    EXPECT_EQ(Doc().FindView<CResultView>()->List().columnWidth(2), 77);
    EXPECT_EQ(Installation::Current().Settings().GetString("Windows", "ResultList"),
              "50,52,77,52,52,52,52,52,52,52,50");
}

class StoredResultWidths : public ResultList,
                           public testing::WithParamInterface<std::pair<std::string, int>> {
protected:
    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .profile = "[Windows]\nResultList=" + GetParam().first + "\n"});
    }
};

/// Widths beyond 100 are cut to 100; a value that is not eleven numbers is not used.
TEST_P(StoredResultWidths, GiveTheFirstColumn) {
    EXPECT_EQ(Doc().FindView<CResultView>()->List().columnWidth(0), GetParam().second);
}

/// A stored width stays as it is when a result comes whose figures it cuts; without eleven stored
/// widths the columns are at their defaults, and widen to show the figures whole.
TEST_P(StoredResultWidths, StayWhenFiguresComeThatTheyCut) {
    const bool stored = std::ranges::count(GetParam().first, ',') == 10;
    Engine().GetControl().resultScope = ResultScope::Measurements;
    CResultListCtrl& list = Doc().FindView<CResultView>()->List();
    std::vector<int> before;
    for (int column = 0; column < 11 && column < list.model()->columnCount(); ++column)
        before.push_back(list.columnWidth(column));
    CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, 12345.6789, 12345.0, 0.05, 0.05};
    result.m_strName = "AVeryLongNameOfAStep";
    Engine().CalTolerance(result);
    Engine().AddResult(std::move(result));
    Doc().UpdateAllViews(Hint::Reloaded);
    ASSERT_EQ(list.model()->rowCount(), 1);
    std::vector<int> after;
    for (int column = 0; column < static_cast<int>(before.size()); ++column)
        after.push_back(list.columnWidth(column));
    if (stored)
        EXPECT_EQ(after, before);
    else
        EXPECT_GT(after.at(1), before.at(1)) << "the name column";
}

INSTANTIATE_TEST_SUITE_P(ResultList, StoredResultWidths,
                         testing::Values(std::pair{"120,60,60,60,60,60,60,60,60,60,60", 100},
                                         std::pair{"70,60,60,60,60,60,60,60,60,60,60", 70},
                                         std::pair{"70,60,60,60,60,60,60,60,60,60", 50},
                                         std::pair{"5,60,60,60,60,60,60,60,60,60,60", 40}));

}  // namespace
}  // namespace kep
