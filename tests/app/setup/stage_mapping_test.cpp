/*
 * Drives the Stage Mapping command and checks the map in the simulated stage, the map files and
 * the matrix run made from the map. With no map, the command first asks for a size and then opens
 * the editor; with a map, the editor opens at once. Expected dialogs are queued in the order they
 * open, and one that opens from inside another is queued within the outer turn, before the click
 * that opens it. Nodes are kept in inches, whatever unit the editor and the files use.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "app/ui/language/lang_text.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/steps/matrix/run_matrix.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "sim/literals.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The stage map of a machine in millimetres, made and edited through the Stage Mapping command.
class StageMapping : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Engine().GetControl().unit = LengthUnit::Millimetre;
        // Both maps are cleared so that the first command of a test asks for the mapping size.
        // Tests that need the editor at once create a map themselves.
        Stage().ClearMap();
        Stage().ClearMapZ();
    }

    std::filesystem::path SettingsFolder() const { return home / "Settings"; }

    /// A grid of four columns and three rows, 2 mm apart from (10 mm, 5 mm), with two Z nodes.
    void ExpectNewGrid() { ExpectGrid({.columns = "4", .rows = "3", .zNodes = "2"}); }

    // The values are text because they are typed into the fields as they stand.
    struct GridShape {
        const char* columns;
        const char* rows;
        const char* zNodes;
        const char* interval = "2";  ///< mm, in X and Y; 1 mm in Z
    };
    // Queues the size dialog without opening it. The caller queues the editor's turn next and then
    // sends the command.
    void ExpectGrid(GridShape shape) {
        dialogs.Expect([shape](WindowDriver& size) {
            EXPECT_EQ(size.Title(), "Mapping Size");
            // The interval offered is half an inch: 0.5 * 25.4 = 12.70 mm.
            EXPECT_EQ(size.TextOf(Phrase{"X "} + Id::Interval), "12.70");
            size.Click(TextId::Grid);
            size.Type(Id::XNodes, shape.columns);
            size.Type(Id::YNodes, shape.rows);
            size.Type(Id::ZNodes, shape.zNodes);
            size.Type(Phrase{"X "} + Id::Start, "10");
            size.Type(Phrase{"Y "} + Id::Start, "5");
            size.Type(Phrase{"X "} + Id::Interval, shape.interval);
            size.Type(Phrase{"Y "} + Id::Interval, shape.interval);
            size.Type(Phrase{"Z "} + Id::Interval, "1");
            size.Ok();
        });
    }

    // Column and row count from 0, while the editor's index fields count from 1. A node that does
    // not exist throws in value() and fails the test.
    static CNode Node(int column, int row) { return Stage().GetMapNode(column, row).value(); }
};

TEST_F(StageMapping, ANewGridIsEditedNodeByNodeAndKeptOnOk) {
    ExpectNewGrid();
    dialogs.Expect([](WindowDriver& editor) {
        EXPECT_EQ(editor.Title(), "Stage Mapping");
        EXPECT_EQ(editor.TextOf(Id::NominalX), "10.00000000");
        // A value typed before the index moves on stays with the node that showed it.
        editor.Type(Id::ActualX, "10.02");
        // Indexes 4 and 3 mean column 3 and row 2, so the node lies at 10 + 3 * 2 = 16 mm in X and
        // 5 + 2 * 2 = 9 mm in Y.
        editor.Type(Id::IndexX, "4");
        editor.Type(Id::IndexY, "3");
        EXPECT_EQ(editor.TextOf(Id::NominalX), "16.00000000");
        EXPECT_EQ(editor.TextOf(Id::NominalY), "9.00000000");
        editor.Ok();
    });
    Command(CommandId::StageMapping);

    EXPECT_EQ(Stage().GetMapXCount(), 4);
    EXPECT_EQ(Stage().GetMapYCount(), 3);
    EXPECT_EQ(Stage().GetMapZCount(), 2);
    EXPECT_NEAR(Node(0, 0).actualX, 10.02_mm, 1e-12);
    EXPECT_NEAR(Node(0, 0).nominalX, 10.0_mm, 1e-12);
    EXPECT_NEAR(Node(3, 2).nominalY, 9.0_mm, 1e-12);
    // A Z node keeps its height in nominalX. The Z start was left alone, so the second node lies
    // one interval of 1 mm up.
    EXPECT_NEAR(Stage().GetMapZNode(1)->nominalX, 1.0_mm, 1e-12);
    EXPECT_TRUE(FileExists(SettingsFolder() / "stagemap.pst"));

    // A map that is there goes straight to the editor, and Cancel leaves it.
    dialogs.Expect([](WindowDriver& editor) {
        editor.Type(Id::ActualX, "99");
        editor.Cancel();
    });
    Command(CommandId::StageMapping);
    EXPECT_NEAR(Node(0, 0).actualX, 10.02_mm, 1e-12);
}

TEST_F(StageMapping, ChangeRefusesTooFewNodesAndKeepsTheMap) {
    Stage().CreateMap(3, 3, 0.5, 0.5);
    // Two columns and two rows are tried apart, so each direction has to meet the minimum of three
    // by itself.
    for (const auto& [type, columns, rows, message] :
         {std::tuple{TextId::Grid, "2", "5", "Require minimum 3 x 3 grid"},
          std::tuple{TextId::Grid, "3", "2", "Require minimum 3 x 3 grid"},
          std::tuple{TextId::Grid, "5", "5", "Require minimum 2 x 2 segment"}}) {
        SCOPED_TRACE(message);
        // The message tells the segment case from the grids; there the test types 1 for X, one
        // below the minimum of 2.
        const bool segment = std::string{message}.ends_with("segment");
        dialogs.Expect([&](WindowDriver& editor) {
            dialogs.Expect([&](WindowDriver& size) {
                if (segment)
                    size.Click(Id::SegmentLinear);
                else
                    size.Click(type);
                size.Type(Id::XNodes, segment ? "1" : columns);
                size.Type(Id::YNodes, rows);
                size.Ok();
            });
            editor.Click(Id::Change);
            editor.Ok();
        });
        Command(CommandId::StageMapping);
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre(message));
        EXPECT_EQ(Stage().GetMapXCount(), 3);
        EXPECT_EQ(Stage().GetMapYCount(), 3);
        // The refused segment map must not have changed the kind of the map either.
        EXPECT_EQ(Stage().GetSetting(MotionSetting::MapIsGrid), 1);
    }
}

/// Change turns the grid into lists along X and Y; saved in mil and opened again under
/// millimetres, the same nodes come back in inches.
TEST_F(StageMapping, AMapFileKeepsItsNodesWhateverTheUnit) {
    // The nodes are 0.5 in apart, which the size dialog shows as 500 mil.
    Stage().CreateMap(3, 3, 0.5, 0.5);
    const auto file = SettingsFolder() / "lists.smp";
    Engine().GetControl().unit = LengthUnit::Mil;
    dialogs.Expect([&](WindowDriver& editor) {
        dialogs.Expect([](WindowDriver& size) {
            EXPECT_EQ(size.TextOf(Phrase{"X "} + Id::Interval), "500.0000");
            size.Click(Id::SegmentLinear);
            size.Type(Id::XNodes, "2");
            size.Type(Id::YNodes, "3");
            size.Type(Id::ZNodes, "0");
            size.Type(Phrase{"X "} + Id::Interval, "250");
            size.Type(Phrase{"Y "} + Id::Interval, "125");
            // The Y nodes lie at 1000, 1125 and 1250 mil, so the last one is 1.25 in.
            size.Type(Phrase{"Y "} + Id::Start, "1000");
            size.Ok();
        });
        editor.Click(Id::Change);
        // This value lands on the third Y node, as the file shows below: nominal 1250 mil, actual
        // 1250.5.
        editor.Type(Id::ActualY, "1250.5");
        // The answer to the file dialog has to be set before the click, since the dialog asks for
        // it while the click is handled.
        desktop.WillChoose(file);
        editor.Click(TextId::Save);
        // Cancel drops the edited map but not the file, so the next command starts from the old
        // grid and has to get the lists from the file.
        editor.Cancel();
    });
    Command(CommandId::StageMapping);
    const Bytes bytes = ReadFile(file).value_or(Bytes{});
    const std::string text{bytes.begin(), bytes.end()};
    // The first line holds the unit, the X, Y and Z counts, and 1 for a grid or 0 for lists. Here
    // that is mil, 2 X nodes, 3 Y nodes, no Z nodes and lists.
    EXPECT_TRUE(text.starts_with("    2    2    3    0    0\r\n")) << text;
    EXPECT_THAT(text, testing::HasSubstr("    2  1250.00000000  1250.50000000\r\n"));

    Engine().GetControl().unit = LengthUnit::Millimetre;
    dialogs.Expect([&](WindowDriver& editor) {
        desktop.WillChoose(file);
        editor.Click(Id::Open);
        editor.Ok();
    });
    Command(CommandId::StageMapping);
    EXPECT_EQ(Stage().GetSetting(MotionSetting::MapIsGrid), 0);
    EXPECT_EQ(Stage().GetMapXCount(), 2);
    EXPECT_EQ(Stage().GetMapYCount(), 3);
    EXPECT_EQ(Stage().GetMapZCount(), 0);
    EXPECT_NEAR(Stage().GetMapNode(1, kMapRowX)->nominalX, 0.25, 1e-9);
    // In a map of lists the row argument picks the axis, and the coordinate of a Y node is in
    // nominalX too. 1250 mil in the file comes back as 1.25 in, although the program now shows
    // millimetres.
    EXPECT_NEAR(Stage().GetMapNode(2, kMapRowY)->nominalX, 1.25, 1e-9);
    EXPECT_NEAR(Stage().GetMapNode(2, kMapRowY)->actualX, 1.2505, 1e-9);
}

/// A grid file of 2 by 2 nodes and one Z node, whose node (1, 1) is `far` in X.
std::string GridFile(int far, const char* header = "    0    2    2    1    1\n") {
    std::string text = header;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            text +=
                Printf("%5d%5d%15.8f%15.8f%15.8f%15.8f\n", row == 1 && column == 1 ? far : column,
                       row, 0.25 * column, 0.5 * row, 0.25 * column + 0.001, 0.5 * row);
    // The Z node ends the file, with a nominal height of 0.7 in and an actual one of 0.75 in.
    return text + "    0    0     0.70000000     0.75000000\n";
}

TEST_F(StageMapping, OpenRefusesAFileThatDoesNotFitItsCountsAndKeepsTheMap) {
    Stage().CreateMap(3, 3, 0.5, 0.5);
    const CNode kept = Node(2, 1);
    const std::string whole = GridFile(1);
    // Five misfits: a negative column count, a column index past the last, a negative index, a
    // file that lacks its Z line, and a header that promises three rows where two follow. The
    // search for the line break starts before the final one, so the cut removes exactly the last
    // line.
    for (const std::string& text :
         {GridFile(1, "    0   -2    2    1    1\n"), GridFile(2), GridFile(-1),
          whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1),
          GridFile(1, "    0    2    3    1    1\n")}) {
        SCOPED_TRACE(text);
        const auto file = SettingsFolder() / "bad.smp";
        ASSERT_TRUE(SaveText(file, text));
        dialogs.Expect([&](WindowDriver& editor) {
            desktop.WillChoose(file);
            editor.Click(Id::Open);
            EXPECT_THAT(desktop.TakeMessages(), ElementsAre(Tr(TextId::InvalidFileName)));
            editor.Ok();
        });
        Command(CommandId::StageMapping);
        EXPECT_EQ(Stage().GetMapXCount(), 3);
        // The count alone would not show a map that was partly overwritten, so a node is compared
        // as well.
        EXPECT_EQ(Node(2, 1), kept);
    }
}

TEST_F(StageMapping, OpenTakesEveryNodeOfAWholeFile) {
    Stage().CreateMap(3, 3, 0.5, 0.5);
    const auto file = SettingsFolder() / "good.smp";
    ASSERT_TRUE(SaveText(file, GridFile(1)));
    dialogs.Expect([&](WindowDriver& editor) {
        desktop.WillChoose(file);
        editor.Click(Id::Open);
        editor.Ok();
    });
    Command(CommandId::StageMapping);
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    ASSERT_EQ(Stage().GetMapXCount(), 2);
    // The constructor sets the nominal position and the actual one is set by hand, to be compared
    // as a whole with 0.25 + 0.001 and 0.5 as read from the file.
    CNode far{0.25, 0.5};
    far.actualX = 0.251;
    far.actualY = 0.5;
    EXPECT_EQ(Node(1, 1), far);
    ASSERT_EQ(Stage().GetMapZCount(), 1);
    EXPECT_NEAR(Stage().GetMapZNode(0)->actualX, 0.75, 1e-12);
}

/// Auto makes a grid matrix of the map's rows and columns, begun where the stage stands, whose
/// alignment points the centre step finds; the map is taken as it is, being switched on.
TEST_F(StageMapping, AutoMakesTheMatrixOfTheMapAndRunsIt) {
    AddPlainStep("Centre");
    // The matrix has to begin at this position, which is checked in its first alignment point
    // below.
    Stage().JumpTo({1.5, -0.75, 0.25, 0});
    Sleep(1s);
    ExpectNewGrid();
    // The first command makes the map and accepts it, so the second one opens the editor directly
    // on a map that is there.
    dialogs.Expect([](WindowDriver& editor) { editor.Ok(); });
    Command(CommandId::StageMapping);
    desktop.WillChoose(SettingsFolder() / "grid.smp");
    dialogs.Expect([&](WindowDriver& editor) {
        EXPECT_TRUE(editor.IsEnabled(Id::Auto));
        editor.Click(TextId::Save);
        // The map is switched on in the editor before Auto, and the error map setting is checked
        // to be 1 afterwards.
        editor.SetChecked(Id::Enable);
        dialogs.Expect([](WindowDriver& mapping) {
            EXPECT_THAT(mapping.EntriesOf(Id::MapPoint), ElementsAre("Centre"));
            // The offsets offered are the map's own 2 mm intervals. Typing 3 for Y shows that the
            // matrix takes its pitch from this dialog.
            EXPECT_EQ(mapping.TextOf(Id::OffsetX), "2.000000");
            EXPECT_EQ(mapping.TextOf(Id::OffsetY), "2.000000");
            mapping.Type(Id::OffsetY, "3");
            mapping.Ok();
        });
        editor.Click(Id::Auto);
    });
    Command(CommandId::StageMapping);

    EXPECT_TRUE(Doc().IsMapMatrix());
    EXPECT_EQ(Stage().GetSetting(MotionSetting::ErrorMap), 1);
    const CRunMatrix& matrix = Engine().GetRunMatrix();
    EXPECT_EQ(matrix.GetMatrixType(), MatrixType::Grid);
    EXPECT_EQ(matrix.GetGridRowCount(), 3);
    // The map's three rows become the grid's rows and its four columns the lines.
    EXPECT_EQ(matrix.GetLineCount(), 4);
    EXPECT_EQ(matrix.centerType, 1);
    EXPECT_EQ(matrix.centerName, "Centre");
    EXPECT_EQ(matrix.GetAlignmentCount(), 2);
    EXPECT_NEAR(matrix.firstAlignment.x, 1.5, 1e-6);
    EXPECT_NEAR(matrix.firstAlignment.y, -0.75, 1e-6);
    // The alignment vector spans the first row: four columns have three gaps, and 3 * 2 mm = 6 mm.
    EXPECT_NEAR(matrix.alignmentVector.x, 6.0_mm, 1e-12);
    EXPECT_NEAR(matrix.partPitch.x, 2.0_mm, 1e-12);
    EXPECT_NEAR(matrix.partPitch.y, 3.0_mm, 1e-12);
    EXPECT_EQ(Engine().GetRunType(), RunType::Matrix);

    // The map file saved before is the same map, reopened.
    const auto reopened =
        ReadLines(SettingsFolder() / "grid.smp").value_or(std::vector<std::string>{});
    // One header line, 4 * 3 = 12 grid nodes and two Z nodes.
    ASSERT_EQ(reopened.size(), 1u + 12u + 2u);
    EXPECT_EQ(reopened[0], "    1    4    3    2    1");
    EXPECT_EQ(reopened[12],
              "    3    2    16.00000000     9.00000000    16.00000000     9.00000000");

    // Auto has left the program in a matrix run. It is cancelled, and the test waits until the
    // engine is idle again before it ends.
    App().SendCommand(CommandId::PanelCancel);
    EXPECT_TRUE(ServeUntil([] { return Engine().GetMode() == WorkMode::Idle; }));
}

/// The X scale reads 5 parts in 10 000 short and the Y scale 3 long. The positions of a grid
/// plate's holes, measured where the scales read the nodes, correct them.
TEST_F(StageMapping, AMeasuredGridCorrectsTheStagesScalesAndIsKeptAcrossARestart) {
    // Where the scales read 30 mm and 25 mm, the stage truly stands at 30.015 mm and 24.9925 mm.
    // Both errors are far above the 0.0002 mm allowed below, so the checks cannot pass without the
    // correction.
    constexpr double kGainX = 1.0005;
    constexpr double kGainY = 0.9997;
    Start({.model = 3000, .simulated = true, .stage = {.scaleError = [](StagePosition p) {
                                                 p[kAxisX] *= kGainX;
                                                 p[kAxisY] *= kGainY;
                                                 return p;
                                             }}});
    Engine().GetControl().unit = LengthUnit::Millimetre;
    // The stage is new after this second start, so SetUp's clearing is repeated to make the
    // command ask for a size.
    Stage().ClearMap();
    Stage().ClearMapZ();
    // The correction starts switched off and is turned on through the editor once the measured
    // data are in.
    Stage().SetSetting(MotionSetting::ErrorMap, 0);
    AddPlainStep("Centre");

    // Three by three nodes 10 mm apart from (10 mm, 5 mm); the data in millimetres, point by point.
    std::string data = "18 1\n";
    // The column runs fastest, in the same order as the map's nodes. The first point is 10 *
    // 1.0005 = 10.005 mm and 5 * 0.9997 = 4.9985 mm.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            data += fmt::format("{:.6f} {:.6f}\n", (10.0 + 10 * column) * kGainX,
                                (5.0 + 10 * row) * kGainY);
    const auto plate = home.Write("Settings/plate.txt", data);
    ExpectGrid({.columns = "3", .rows = "3", .zNodes = "0", .interval = "10"});
    dialogs.Expect([&](WindowDriver& editor) {
        dialogs.Expect([&](WindowDriver& mapping) {
            // With a data file named, the map gets its actual positions from the file.
            mapping.Type(Id::FileName, plate.string());
            mapping.Ok();
        });
        editor.Click(Id::Auto);
    });
    Command(CommandId::StageMapping);
    // The program must be idle again before the editor is opened a second time to switch the map
    // on.
    App().SendCommand(CommandId::PanelCancel);
    ASSERT_TRUE(ServeUntil([] { return Engine().GetMode() == WorkMode::Idle; }));
    dialogs.Expect([](WindowDriver& editor) {
        editor.SetChecked(Id::Enable);
        editor.Ok();
    });
    Command(CommandId::StageMapping);

    // Between the nodes as on them, the stage ends where it is sent.
    const auto endsWhereSent = [](double x, double y) {
        Stage().WaitAbsPos(std::array{x, y, 0.0});
        EXPECT_NEAR(Stage().TruePosition()[kAxisX], x, 0.0002_mm) << x;
        EXPECT_NEAR(Stage().TruePosition()[kAxisY], y, 0.0002_mm) << y;
    };
    // The first point is the last node of the grid, at 10 + 2 * 10 and 5 + 2 * 10 mm. The second
    // lies inside the first cell, so its correction has to be interpolated between nodes.
    endsWhereSent(30_mm, 25_mm);
    endsWhereSent(15_mm, 12_mm);
    Restart();
    // The map has to come back from the settings by itself; the moves that follow show that its
    // correction is in use again as well.
    EXPECT_EQ(Stage().GetMapXCount(), 3);
    endsWhereSent(30_mm, 25_mm);
    endsWhereSent(15_mm, 12_mm);
}

TEST_F(StageMapping, AutoWithoutTheCentreStepSaysSo) {
    AddPlainStep("Other");
    Stage().CreateMap(3, 3, 0.5, 0.5);
    dialogs.Expect([this](WindowDriver& editor) {
        dialogs.Expect([](WindowDriver& mapping) {
            // The one step there is has another name, so the step typed here cannot be found.
            mapping.Type(Id::MapPoint, "Missing");
            mapping.Ok();
        });
        editor.Click(Id::Auto);
    });
    Command(CommandId::StageMapping);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("There is not map point!"));
    // The missing step has to be noticed before the engine is switched to a matrix run.
    EXPECT_NE(Engine().GetRunType(), RunType::Matrix);
}

}  // namespace
}  // namespace kep
