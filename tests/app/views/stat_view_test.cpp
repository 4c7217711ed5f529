// The control charts of the statistics collected over repeated runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QTest>

#include "app/views/stat_view.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/output/statistics/stat_collect.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

CResult Measured(const std::string& name, double actual, bool passed) {
    CResult result;
    result.m_strName = name;
    result.m_strTitle = "D";
    result.m_dNominal = 1.0;
    result.m_dPlus = 0.1;
    result.m_dMinus = 0.1;
    result.m_dActual = actual;
    result.SetPassed(passed);
    return result;
}

TEST(StatGrid, TheChartsShareTheViewInUpToFiveRowsAndScrollBeyond) {
    const Size client{400, 300};
    const struct {
        int lists, columns, rows, cellWidth, cellHeight, height;
    } cases[] = {
        {-1, 2, 2, 200, 150, 300}, {4, 2, 2, 200, 150, 300}, {5, 2, 3, 200, 100, 300},
        {9, 3, 3, 133, 100, 300},  {12, 3, 4, 133, 75, 300}, {16, 4, 4, 100, 75, 300},
        {20, 4, 5, 100, 60, 300},  {21, 4, 6, 100, 60, 360}, {24, 4, 6, 100, 60, 360},
        {25, 4, 7, 100, 60, 420},
    };
    for (const auto& c : cases) {
        const StatGrid grid = StatGrid::For(c.lists, client);
        EXPECT_EQ(grid.columns, c.columns) << c.lists;
        EXPECT_EQ(grid.rows, c.rows) << c.lists;
        EXPECT_EQ(grid.cell, (Size{c.cellWidth, c.cellHeight})) << c.lists;
        EXPECT_EQ(grid.height, c.height) << c.lists;
    }
    EXPECT_EQ(StatGrid::For(5, client).Cell(3), (Rect{200, 100, 400, 200})) << "row by row";
}

TEST(StatChart, PlotsTheDeviationsBetweenTheToleranceLimits) {
    CStatList list;
    list.nominal = 1.0;
    list.plus = 0.1;
    list.minus = 0.05;
    list.values = {{1, 1.05}};
    Surface surface{{100, 100}, kBlack};
    Canvas canvas{surface};
    // The scale is 4 * 0.1 / 100 a pixel: the limits lie 25 above and 12 below the middle.
    CStatView::DrawChart(canvas, list, {0, 0, 100, 100});
    surface.Read([](const PictureView& pixels) {
        EXPECT_EQ(pixels.ColorAt(95, 50), (Color{255, 255, 0})) << "the nominal";
        EXPECT_EQ(pixels.ColorAt(95, 25), kRed) << "the upper limit";
        EXPECT_EQ(pixels.ColorAt(95, 62), kRed) << "the lower limit";
        EXPECT_EQ(pixels.ColorAt(95, 24), kBlack);
        // One value, 12.5 pixels above the middle, at the first place of the row.
        EXPECT_EQ(pixels.ColorAt(5, 37), kWhite);
        EXPECT_EQ(pixels.ColorAt(3, 35), kWhite);
        EXPECT_EQ(pixels.ColorAt(7, 37), kBlack);
    });

    Surface flat{{100, 4}, kBlack};
    Canvas low{flat};
    CStatView::DrawChart(low, list, {0, 0, 100, 4});
    flat.Read([](const PictureView& pixels) {
        EXPECT_EQ(pixels.ColorAt(95, 2), kBlack) << "no chart in a cell below five pixels";
    });
}

// The worst value sets the scale, so that it lies half a cell from the nominal: its mark and every
// other stay within the cell, clear of the neighbours above, below and to the right.
TEST(StatChart, KeepsEveryMarkWithinItsCell) {
    const Rect cell{0, 10, 100, 110};
    const struct {
        double worst;
        int count;
    } cases[] = {{+0.3, 3}, {-0.3, 3}, {0.05, 200}};
    for (const auto& c : cases) {
        CStatList list;
        list.nominal = 1.0;
        list.plus = list.minus = 0.1;
        for (int n = 0; n < c.count; ++n)
            list.values.push_back({static_cast<std::uint16_t>(n), 1.0 + (n % 2 ? 0 : c.worst)});
        Surface surface{{120, 120}, kBlack};
        Canvas canvas{surface};
        CStatView::DrawChart(canvas, list, cell);
        surface.Read([&](const PictureView& pixels) {
            int inside = 0;
            for (int y = 0; y < 120; ++y) {
                for (int x = 0; x < 120; ++x) {
                    if (pixels.ColorAt(x, y) == kBlack)
                        continue;
                    const bool within = x < cell.right && y >= cell.top && y < cell.bottom;
                    EXPECT_TRUE(within) << c.worst << " " << c.count << " at " << x << "," << y;
                    if (!within)
                        return;
                    inside += pixels.ColorAt(x, y) == kWhite;
                }
            }
            EXPECT_GT(inside, 0) << "the marks are drawn";
        });
        if (c.count < 5) {
            surface.Read([&](const PictureView& pixels) {
                // The worst mark stands at the edge it points to, within the cell's frame.
                const int edge = c.worst > 0 ? cell.top + 1 : cell.bottom - 2;
                EXPECT_EQ(pixels.ColorAt(5, edge), kWhite) << c.worst;
            });
        }
    }
}

// While the cell has a place for each value, every value has its mark: the step narrows rather
// than push the latest past the frame or drop the oldest.
TEST(StatChart, MarksEveryValueWhileTheCellHasRoom) {
    const Rect cell{0, 0, 100, 100};
    for (const int count : {5, 19, 20, 24, 25, 31}) {
        CStatList list;
        list.nominal = 1.0;
        list.plus = list.minus = 0.1;
        // By turns on the top edge and on the bottom one, so that each row holds every other mark.
        for (int n = 0; n < count; ++n)
            list.values.push_back({static_cast<std::uint16_t>(n), n % 2 ? 0.7 : 1.3});
        Surface surface{{100, 100}, kBlack};
        Canvas canvas{surface};
        CStatView::DrawChart(canvas, list, cell);
        surface.Read([&](const PictureView& pixels) {
            int marks = 0;
            for (const int y : {cell.top + 2, cell.bottom - 3}) {
                for (int x = 0; x < cell.right; ++x)
                    marks += pixels.ColorAt(x, y) == kWhite &&
                             (x == 0 || pixels.ColorAt(x - 1, y) != kWhite);
            }
            EXPECT_EQ(marks, count);
        });
    }
}

class StatisticsView : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        m_view = std::make_unique<CStatView>(Doc());
        m_view->Widget().resize(400, 300);
        m_view->Widget().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view->Widget()));
    }
    QImage Shot(const char* name) {
        m_view->OnUpdate(Hint::Display, {});
        QApplication::processEvents();
        return WindowDriver{m_view->Widget()}.Screenshot(name);
    }
    static QColor At(const QImage& image, QPoint at) { return image.pixelColor(at); }

    std::unique_ptr<CStatView> m_view;
};

TEST_F(StatisticsView, ColoursEachCellByWhetherItsValuesStayedWithinTheTolerance) {
    QImage empty = Shot("statistics_empty");
    EXPECT_EQ(At(empty, {300, 225}), QColor(0, 128, 0)) << "four empty green cells";

    CStatCollect& collect = Engine().GetStatCollect();
    collect.AddStat(Measured("Within", 1.02, true));
    collect.AddStat(Measured("Within", 0.97, true));
    collect.AddStat(Measured("Last", 1.0, true));
    collect.AddStat(Measured("Last", 1.2, false));
    collect.AddStat(Measured("Once", 1.2, false));
    collect.AddStat(Measured("Once", 1.0, true));
    collect.SetActive(1);
    const QImage charts = Shot("statistics_view");
    EXPECT_EQ(m_view->Grid().columns, 2);
    EXPECT_EQ(m_view->Grid().rows, 2);
    EXPECT_EQ(At(charts, {190, 140}), QColor(0, 128, 0));
    EXPECT_EQ(At(charts, {390, 140}), QColor(128, 0, 0)) << "the last value fell outside";
    EXPECT_EQ(At(charts, {190, 290}), QColor(128, 128, 0)) << "an earlier value fell outside";
    EXPECT_EQ(At(charts, {203, 3}), QColor(Qt::white)) << "the active chart is framed in white";
    EXPECT_EQ(At(charts, {390, 290}), QColor(Qt::black)) << "no fourth chart";

    QWidget* sheet = m_view->widget();
    QTest::mouseClick(sheet, Qt::LeftButton, {}, {100, 200});
    EXPECT_EQ(collect.GetActive(), 2);
    // What the view's own click and commands change shows at once, with no other repaint.
    ASSERT_TRUE(ServeUntil([&] {
        return At(WindowDriver{m_view->Widget()}.Screenshot("statistics_clicked"), {3, 153}) ==
               QColor(Qt::white);
    })) << "the clicked chart is framed";
    desktop.WillAnswer(Answer::Ok);
    m_view->CommandRows().lock()->at(CommandId::ClearStatistics).run();
    EXPECT_EQ(Engine().GetStatCollectSize(), 0);
    ASSERT_TRUE(ServeUntil([&] {
        return At(WindowDriver{m_view->Widget()}.Screenshot("statistics_cleared"), {390, 140}) ==
               QColor(0, 128, 0);
    })) << "cleared, the cells are empty and green";
}

/// White ink within a part of the view, where its empty cells would be green alone.
bool InkedWhite(const QImage& image, const QRect& band) {
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::white))
                return true;
    return false;
}

// The empty cells say why they are empty: statistics are off, or none were collected yet. The line
// stays within the first cell, inside the white frame that marks it the active one, however long
// it is in the view's language. Charts need no such line.
TEST_F(StatisticsView, SaysWhyItsCellsAreEmpty) {
    const QRect insideFrame{6, 6, 188, 138};
    const QRect cellBeside{200, 0, 200, 150};
    const struct {
        int doStat;
        TextId says;
    } cases[] = {
        {0, TextId::StatisticsOff},
        {-1, TextId::StatisticsOff},  // a setting left without a choice collects none either
        {1, TextId::NoStatisticsYet},
        {2, TextId::NoStatisticsYet},
    };
    for (const auto& c : cases) {
        Engine().GetControl().doStat = c.doStat;
        EXPECT_EQ(m_view->EmptyText(), c.says) << c.doStat;
        const QImage shot = Shot("statistics_empty_line");
        EXPECT_TRUE(InkedWhite(shot, insideFrame)) << c.doStat << ": the line is written";
        EXPECT_FALSE(InkedWhite(shot, cellBeside)) << c.doStat << ": and runs on no further";
    }

    // Switched on from the view's own bar, the line says so at once, with no other repaint.
    Engine().GetControl().doStat = 0;
    const QImage off = Shot("statistics_off");
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Click(Id::Manual);
        sheet.Ok();
    });
    m_view->CommandRows().lock()->at(CommandId::StatisticsSetting).run();
    EXPECT_EQ(Engine().GetControl().doStat, 1);
    EXPECT_TRUE(ServeUntil([&] {
        return WindowDriver{m_view->Widget()}.Screenshot("statistics_switched_on") != off;
    })) << "the line changed";

    Engine().GetStatCollect().AddStat(Measured("Within", 1.02, true));
    const QImage charts = Shot("statistics_one_chart");
    EXPECT_EQ(m_view->EmptyText(), std::nullopt);
    EXPECT_FALSE(InkedWhite(charts, cellBeside)) << "nothing over the empty cell beside";
}

// The statistics files are looked for where the results go: the result folder that the system
// set-up names now, not the installation's first one.
TEST_F(StatisticsView, OpensAndSavesInTheResultFolderSetNow) {
    const std::filesystem::path folder = Engine().GetResultFolder() / "line2";
    std::filesystem::create_directories(folder);
    Engine().GetControl().resultFolder = folder.string();
    for (const CommandId command : {CommandId::OpenStatistics, CommandId::SaveStatistics}) {
        m_view->CommandRows().lock()->at(command).run();
        EXPECT_EQ(desktop.LastFolder(), folder) << static_cast<int>(command);
        EXPECT_EQ(desktop.LastName(), "*.sta");
    }
}

// A file that is no statistics file, such as the statistics dialog's text, loads nothing, and the
// operator is told so rather than left looking at the collection as it was.
TEST_F(StatisticsView, SaysWhenTheFileItOpensCannotBeRead) {
    const std::filesystem::path folder = Engine().GetResultFolder();
    const auto open = [&](const std::filesystem::path& file) {
        desktop.WillChoose(file);
        m_view->CommandRows().lock()->at(CommandId::OpenStatistics).run();
        return desktop.TakeMessages();
    };
    Engine().AddStat(Measured("Bore", 1.0, true));
    desktop.WillChoose(folder / "kept.sta");
    m_view->CommandRows().lock()->at(CommandId::SaveStatistics).run();
    std::filesystem::copy_file(folder / "kept.sta", folder / "other.sta");
    std::ofstream{folder / "table.sta"} << "N    Name      Type      Average\r\n";
    Engine().AddStat(Measured("Slot", 1.0, true));

    const std::string table = (folder / "table.sta").string();
    EXPECT_EQ(
        open(folder / "table.sta"),
        std::vector<std::string>{"Fail to open: " + table + ": it is not a whole statistics file"});
    EXPECT_EQ(Engine().GetStatCollectSize(), 2) << "the collection stays as it was";
    EXPECT_EQ(open(folder / "missing.sta").size(), 1U);
    EXPECT_TRUE(open(folder / "kept.sta").empty()) << "the file in use is already open";
    EXPECT_EQ(Engine().GetStatCollectSize(), 2);
    EXPECT_TRUE(open(folder / "other.sta").empty());
    EXPECT_EQ(Engine().GetStatCollectSize(), 1);
}

// A model that collects the statistics of every run whatever the setting never calls them off.
class StatisticsViewOfAModel : public ProgramTest {};

TEST_F(StatisticsViewOfAModel, ThatCollectsOnEveryRunSaysNoneYetWithTheSettingOff) {
    Start({.model = 5});
    const CStatView view{Doc()};
    Engine().GetControl().doStat = 0;
    EXPECT_EQ(view.EmptyText(), TextId::NoStatisticsYet);
}

}  // namespace
}  // namespace kep
