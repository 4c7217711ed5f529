#include <gmock/gmock.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "app/frames/main_frame.h"
#include "app/imageview/image_view.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/views/dro_list_dialogs.h"
#include "app/views/dro_view.h"
#include "devbase/motion/motion_settings.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/devices/probe_rack.h"
#include "engine/geometry/frame.h"
#include "engine/output/statistics/stat_collect.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"
#include "tests/kit/app/plain_steps.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

class ReadOut : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000, .simulated = true});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        Engine().GetControl().displayDigits = 3;
    }
    CDroView& View() { return *Doc().FindView<CDroView>(); }
    void StandAt(double x, double y, double z = 0) {
        Stage().JumpTo({x, y, z});
        Engine().UpdateFlyMoveThreadPos();
        View().Refresh();
    }
    void SetPolar(bool polar) {
        Engine().GetControl().coordinate =
            polar ? CoordinateMode::Polar : CoordinateMode::Cartesian;
    }
    /// Adds the datum after a base frame, as a program's first frame step does, and chooses it
    /// beside the read-out.
    void ChooseDatum(CFrame datum) {
        CFrame base;
        base.name = "Base";
        Engine().AddFrame(base);
        datum.name = "Datum1";
        Engine().AddFrame(datum);
        Window().Choose(CommandId::FrameSelector, "Datum1");
    }
    void ClickIcon(int row) {
        QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint{15, 25 + row * 38});
    }
};

// On a 640-pixel camera the values start further right below model 1000, and above it unless a
// quadrant light's panel takes the room; model 1000 itself keeps the narrow margin.
class ReadOutLayout : public ProgramTest,
                      public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ReadOutLayout, WidensTheValueMarginOnASmallCameraByModel) {
    const auto [model, left] = GetParam();
    Start({.model = model, .simulated = true});
    EXPECT_EQ(Doc().FindView<CDroView>()->ValueRect(0).left(), left);
}

INSTANTIATE_TEST_SUITE_P(Models, ReadOutLayout,
                         testing::Values(std::pair{999, 90}, std::pair{1000, 70},
                                         std::pair{1001, 90}));

/// The rows of every layout stand clear of each other: no row's background covers the foot of
/// the figures above it, so each row shows its figures as tall as the last row does.
class ReadOutRows : public ProgramTest {
protected:
    /// The simulated machine with a laser, its window as large as the screen.
    CDroView& StartWithLaser(Size screen) {
        Start({.model = 3000,
               .simulated = true,
               .machine = "Laser=simulated\n",
               .options = {.splash = false, .screen = screen}});
        App().MainFrame().showNormal();
        App().MainFrame().resize(screen.width, screen.height);
        QApplication::processEvents();
        return *Doc().FindView<CDroView>();
    }
};

// A fitted laser adds a row under the axes, and the read-out's pane grows to show it whole.
TEST_F(ReadOutRows, ALasersRowFitsInThePane) {
    for (const Size screen : {Size{1920, 1080}, Size{1280, 1024}}) {
        SCOPED_TRACE(fmt::format("{}x{}", screen.width, screen.height));
        auto& view = StartWithLaser(screen);
        view.Refresh(true);
        QApplication::processEvents();
        Window().Screenshot(fmt::format("readout_laser_{}x{}", screen.width, screen.height));
        const int last = view.ShownRows() - 1;
        ASSERT_EQ(view.KindOf(last), CDroView::RowKind::Laser);
        EXPECT_LE(view.ValueRect(last).bottom(), view.height() - 1);
    }
}

// The laser's reading is a length like the axes' and stands in their column: rows that show the
// same figure end at the same place, on a laptop's screen as on a large one.
TEST_F(ReadOutRows, TheLasersFigureStandsInTheColumnOfTheAxes) {
    for (const Size screen : {Size{1366, 768}, Size{1920, 1080}}) {
        SCOPED_TRACE(fmt::format("{}x{}", screen.width, screen.height));
        auto& view = StartWithLaser(screen);
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
        view.Refresh(true);
        QApplication::processEvents();
        Window().Screenshot(fmt::format("readout_laser_column_{}x{}", screen.width, screen.height));
        const QImage shot = view.grab().toImage();
        const QColor background = ToQt(Color::FromStored(Settings().display.droBkColor));
        const int pitch = view.ValueRect(1).top() - view.ValueRect(0).top();
        const int laser = view.ShownRows() - 1;
        ASSERT_EQ(view.KindOf(laser), CDroView::RowKind::Laser);
        // The rightmost ink of each row's band, right of the icon column.
        const auto rightEnd = [&](int row) {
            int right = -1;
            const int from = view.ValueRect(row).top();
            for (int y = from; y < std::min(from + pitch, shot.height()); ++y) {
                for (int x = 30; x < shot.width(); ++x) {
                    if (shot.pixelColor(x, y) != background)
                        right = std::max(right, x);
                }
            }
            return right;
        };
        ASSERT_EQ(view.RowText(laser), view.RowText(1)) << "the laser and Y both read zero";
        EXPECT_NEAR(rightEnd(laser), rightEnd(1), 2)
            << "laser row \"" << view.RowText(laser) << "\", Y row \"" << view.RowText(1) << "\"";
        Exit();
    }
}

TEST_F(ReadOutRows, EveryRowShowsItsFiguresWhole) {
    const struct {
        int model, type;
        std::optional<Size> screen;
    } layouts[] = {{2000, 14, Size{1024, 768}},  // pitch 26, font 26
                   {100, 7, std::nullopt},       // small model: pitch 26, font 24
                   {3000, 7, std::nullopt},      // pitch 38, font 36
                   {3000, 1, std::nullopt}};     // pitch 34, font 32
    for (const auto& layout : layouts) {
        SCOPED_TRACE(fmt::format("model {}, type {}", layout.model, layout.type));
        Start({.model = layout.model,
               .typeCode = layout.type,
               .simulated = true,
               .options = {.splash = false, .screen = layout.screen}});
        auto& view = *Doc().FindView<CDroView>();
        view.Refresh(true);
        QApplication::processEvents();
        const QImage shot = view.grab().toImage();
        const QColor background = ToQt(Color::FromStored(Settings().display.droBkColor));
        const int pitch = view.ValueRect(1).top() - view.ValueRect(0).top();
        const int rows = view.ShownRows();
        // The rows of ink in each row's band, right of the icon column; the last row's band runs
        // to the foot of the view.
        const auto inkRows = [&](int row) {
            int top = shot.height(), bottom = -1;
            const int from = view.ValueRect(row).top();
            const int to = row + 1 < rows ? from + pitch : shot.height();
            for (int y = from; y < to; ++y) {
                for (int x = 30; x < shot.width(); ++x) {
                    if (shot.pixelColor(x, y) == background)
                        continue;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            return std::max(bottom - top + 1, 0);
        };
        std::vector<int> heights;
        for (int row = 0; row < rows; ++row)
            heights.push_back(inkRows(row));
        ASSERT_GE(heights.size(), 2U);
        ASSERT_GT(heights.back(), 10);
        EXPECT_THAT(heights, testing::Each(heights.back())) << "pitch " << pitch;
        Exit();
    }
}

/// The small layouts of models up to 10 leave the read-out a narrow column, the image-only
/// machine's the narrowest: every figure is drawn whole inside it, with room to spare at the
/// right, and the rows do not run into each other.
struct NarrowColumn {
    int model, type;
    Size screen;
};

class NarrowReadOut : public ProgramTest, public testing::WithParamInterface<NarrowColumn> {};

TEST_P(NarrowReadOut, DrawsEveryFigureWholeInItsNarrowColumn) {
    const auto [model, type, screen] = GetParam();
    Start({.model = model, .typeCode = type, .options = {.splash = false, .screen = screen}});
    App().MainFrame().showNormal();
    App().MainFrame().resize(screen.width, screen.height);
    QApplication::processEvents();
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    auto& view = *Doc().FindView<CDroView>();
    view.Refresh(true);
    QApplication::processEvents();
    const QImage shot = view.grab().toImage();
    const QColor background = ToQt(Color::FromStored(Settings().display.droBkColor));
    const int valueColumn = 30;  // the icons stand left of it
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QRect band{0, view.ValueRect(row).top(), shot.width(),
                         view.ValueRect(1).top() - view.ValueRect(0).top()};
        ASSERT_LE(band.bottom(), shot.height() - 1);
        int left = shot.width(), right = -1;
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = valueColumn; x < shot.width(); ++x) {
                if (shot.pixelColor(x, y) != background)
                    left = std::min(left, x), right = std::max(right, x);
            }
        }
        const QString text = QString::fromStdString(view.RowText(row)).trimmed();
        EXPECT_EQ(text, "0.0000");
        // A figure cut at the edge leaves at most its first stroke.
        EXPECT_LT(right, shot.width() - 4) << "drawn out to " << right << " of " << shot.width();
        EXPECT_GE(right - left + 1, 5 * 8) << "only " << right - left + 1 << " pixels of ink";
    }
    Window().Screenshot(fmt::format("readout_model{}_type{}_{}", model, type, screen.width));
}

INSTANTIATE_TEST_SUITE_P(Models, NarrowReadOut,
                         testing::Values(NarrowColumn{10, 10, {1920, 1080}},
                                         NarrowColumn{10, 7, {1920, 1080}},
                                         NarrowColumn{10, 7, {1366, 768}},
                                         NarrowColumn{1, 7, {1366, 768}}));

TEST_F(ReadOut, ShowsEachAxisInTheDisplayUnitAtItsFieldWidth) {
    StandAt(12.5_mm, -3.25_mm);
    EXPECT_EQ(View().RowText(0), "    12.500");
    EXPECT_EQ(View().RowText(1), "    -3.250");
    Engine().GetControl().SetUnit(LengthUnit::Inch);
    View().Refresh(true);
    EXPECT_EQ(View().RowText(0), "   0.492");
}

/// A stage that stops a hair's breadth short of zero reads zero at the decimals shown, not -0.
TEST_F(ReadOut, APositionThatRoundsToZeroHasNoSign) {
    StandAt(-0.0002_mm, 0.0004_mm);
    EXPECT_EQ(View().RowText(0), "     0.000");
    EXPECT_EQ(View().RowText(1), "     0.000");
}

/// The stage stands still, so only the repaint can show the value in the new unit.
TEST_F(ReadOut, TheUnitButtonShowsTheSamePositionInTheNewUnitAtOnce) {
    StandAt(5.0_mm, -2.0_mm);
    ASSERT_EQ(View().RowText(0), "     5.000");
    Command(CommandId::SwitchUnit);
    ASSERT_EQ(Engine().GetControl().unit, LengthUnit::Inch);
    EXPECT_TRUE(QTest::qWaitFor([&] { return View().RowText(0) == "   0.197"; }, 1000))
        << View().RowText(0);
    EXPECT_EQ(View().RowText(1), "  -0.079");
    Command(CommandId::SwitchUnit);
    EXPECT_TRUE(QTest::qWaitFor([&] { return View().RowText(0) == "     5.000"; }, 1000))
        << View().RowText(0);
}

/// The frame chosen beside the read-out is the one its figures are in, as in the step pane: a datum
/// at (10, 5) mm whose X axis points along the machine's +Y puts the machine's (12, 8) at (3, -2).
TEST_F(ReadOut, ShowsThePositionInTheFrameChosenBesideIt) {
    CFrame datum;
    datum.Create({10.0_mm, 5.0_mm, 0}, {10.0_mm, 15.0_mm, 0}, FrameAxis::X, false);
    ChooseDatum(datum);
    StandAt(12.0_mm, 8.0_mm);
    EXPECT_EQ(View().RowText(0), "     3.000");
    EXPECT_EQ(View().RowText(1), "    -2.000");

    Window().Choose(CommandId::FrameSelector, "MCS");
    StandAt(12.0_mm, 8.0_mm);
    EXPECT_EQ(View().RowText(0), "    12.000");
    EXPECT_EQ(View().RowText(1), "     8.000");
}

/// A datum frame tilted about its Y axis takes the stage's Z into its X, also where the read-out
/// shows X and Y only: the machine's (10, 0, 10) mm lies 10√2 along an X axis that rises at 45°.
TEST_F(ReadOut, TakesTheHeightIntoATiltedFrameWithTwoRowsShown) {
    CFrame tilted;
    ASSERT_TRUE(tilted.Create({0, 0, 0}, {1.0_mm, 0, 1.0_mm}, {0, 1.0_mm, 0}, FrameAxis::X));
    ChooseDatum(tilted);
    Settings().general.mode = OperationMode::Minimal;
    StandAt(10.0_mm, 0, 10.0_mm);
    ASSERT_EQ(View().AxisRows(), 2);
    EXPECT_EQ(View().RowText(0), "    14.142");
    EXPECT_EQ(View().RowText(1), "     0.000");
}

/// Radius and angle of the stage position; a point on the Y axis lies at 90 or 270 degrees.
TEST_F(ReadOut, ShowsThePolarAngleOfEveryQuadrant) {
    SetPolar(true);
    const struct {
        double x, y;
        double radius, angle;
    } cases[] = {
        {0, 5.0_mm, 5.0, 90.0},
        {0, -5.0_mm, 5.0, 270.0},
        {3.0_mm, -4.0_mm, 5.0, 306.870},
        {std::cos(-0.5_deg) * 10.0_mm, std::sin(-0.5_deg) * 10.0_mm, 10.0, 359.5},
        {0, 0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        StandAt(c.x, c.y);
        EXPECT_NEAR(std::stod(View().RowText(0)), c.radius, 0.001) << c.x << " " << c.y;
        EXPECT_NEAR(std::stod(View().RowText(1)), c.angle, 0.001) << c.x << " " << c.y;
    }
}

TEST_F(ReadOut, AnIncrementalRowCountsFromWhereItsIconWasClicked) {
    Settings().display.droType = 1;
    StandAt(10.0_mm, 4.0_mm);
    ClickIcon(0);
    EXPECT_EQ(View().RowText(0), "     0.000");
    StandAt(11.5_mm, 4.0_mm);
    EXPECT_EQ(View().RowText(0), "     1.500");
    EXPECT_EQ(View().RowText(1), "     4.000");

    // Absolute again, the zero point is gone.
    Settings().display.droType = 0;
    StandAt(11.5_mm, 4.0_mm);
    View().Refresh(true);
    EXPECT_EQ(View().RowText(0), "    11.500");
}

TEST_F(ReadOut, TheAxisCommandsSetTheZeroOfAnIncrementalRowAndLeaveTheScales) {
    Settings().display.droType = 1;
    AddPlainStep("P1");
    StandAt(10.0_mm, 4.0_mm);
    const Point tool = Engine().GetToolPos0();
    ASSERT_TRUE(IsEnabled(CommandId::ZeroY)) << "a program does not keep the rows from moving";
    Command(CommandId::ZeroY);
    StandAt(10.0_mm, 6.0_mm);
    EXPECT_EQ(View().RowText(0), "    10.000");
    EXPECT_EQ(View().RowText(1), "     2.000");
    EXPECT_NEAR(Engine().GetFlyPos(kAxisY), 6.0_mm, 1e-6) << "the scale keeps its zero";
    EXPECT_EQ(Engine().GetToolPos0(), tool);
}

/// An incremental read-out is homed by counting from here; the stage and its scales stay put.
TEST_F(ReadOut, HomeZeroesAnIncrementalReadOutWithoutHomingTheStage) {
    Settings().display.droType = 1;
    StandAt(10.0_mm, 4.0_mm);
    Command(CommandId::HomeStage);  // a homing dialog would find no script and fail the test
    StandAt(11.0_mm, 6.0_mm);
    EXPECT_EQ(View().RowText(0), "     1.000");
    EXPECT_EQ(View().RowText(1), "     2.000");
    EXPECT_NEAR(Engine().GetFlyPos(kAxisX), 11.0_mm, 1e-6);
}

TEST_F(ReadOut, AReadingOnTheYAxisIsStoredAtNinetyDegreesInPolar) {
    SetPolar(true);
    StandAt(0, 5.0_mm);
    View().AddReading();
    StandAt(0, -5.0_mm);
    View().AddReading();
    ASSERT_EQ(Doc().GetDroListCount(), 2);
    const PositionReading above = PositionReading::From(Doc().GetDroListItem(0));
    EXPECT_NEAR(above.x, 5.0_mm, 1e-9);
    EXPECT_NEAR(above.y, 90.0, 1e-9);
    EXPECT_EQ(above.flags, PositionReading::kPolar);
    EXPECT_NEAR(PositionReading::From(Doc().GetDroListItem(1)).y, -90.0, 1e-9);
}

/// The crosshair's sizes, in pixels, become lengths by the shape it finds edges with: a cross
/// counts them from its centre, a box across. The other shapes give none.
TEST_F(ReadOut, AReadingTakesTheSizesOfTheCrosshair) {
    Engine().GetControl().pixelX = 0.001;
    Engine().GetControl().pixelY = 0.002;
    Engine().EditTool(ToolType::Crosshair);
    ASSERT_EQ(Engine().GetToolID(), ToolType::Crosshair);
    const struct {
        int shape;
        double factor;
    } cases[] = {{1, 2.0}, {2, 1.0}, {3, 1.0}, {6, 0.0}};
    for (const auto& c : cases) {
        Engine().SetToolEdgeType(c.shape);
        Engine().SizeTool(ToolSize{40, 30});
        const ToolSize size = Engine().GetToolSize();
        Doc().ClearDroList();
        View().AddReading();
        ASSERT_EQ(Doc().GetDroListCount(), 1);
        const PositionReading reading = PositionReading::From(Doc().GetDroListItem(0));
        EXPECT_NEAR(reading.size1, c.factor * size.x * 0.001, 1e-12) << "shape " << c.shape;
        EXPECT_NEAR(reading.size2, c.factor * size.y * 0.002, 1e-12) << "shape " << c.shape;
        EXPECT_FALSE(reading.size1IsAngle || reading.size2IsAngle);
    }
}

TEST_F(ReadOut, AMiddleDoubleClickOnThePictureAddsAReading) {
    StandAt(3.0_mm, -4.0_mm);
    QWidget& picture = Doc().FindView<CImageView>()->Client();
    QTest::mouseDClick(&picture, Qt::MiddleButton, {}, QPoint{50, 50});
    ASSERT_EQ(Doc().GetDroListCount(), 1);
    const PositionReading reading = PositionReading::From(Doc().GetDroListItem(0));
    EXPECT_NEAR(reading.x, 3.0_mm, 1e-9);
    EXPECT_NEAR(reading.y, -4.0_mm, 1e-9);
}

TEST_F(ReadOut, ClearListAsksOnlyWhenThereAreReadings) {
    Command(CommandId::ClearList);
    EXPECT_TRUE(desktop.TakeMessages().empty());
    View().AddReading();
    desktop.WillAnswer(Answer::Yes);
    Command(CommandId::ClearList);
    EXPECT_EQ(desktop.TakeMessages().size(), 1u);
    EXPECT_EQ(Doc().GetDroListCount(), 0);
}

/// On a machine without a watch thread the read-out's timer also watches the foot switch.
TEST_F(ReadOut, HoldingTheFootSwitchActsOnceAPress) {
    Exit();
    Start({.model = 300, .simulated = true});
    ASSERT_FALSE(Settings().watchThread);
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    Engine().GetControl().displayDigits = 3;
    Settings().display.droType = 1;
    Settings().motion.joystickRButton = 0;  // on this model, in the idle mode: zero the rows
    Stage().SetFootswitchType(1, 0);
    StandAt(10.0_mm, 4.0_mm);

    Stage().PressFootSwitch(true);
    View().Poll();
    EXPECT_EQ(View().RowText(0), "     0.000");
    StandAt(11.5_mm, 4.0_mm);
    View().Poll();
    EXPECT_EQ(View().RowText(0), "     1.500") << "a held switch zeroed the rows again";

    Stage().PressFootSwitch(false);
    View().Poll();
    Stage().PressFootSwitch(true);
    View().Poll();
    EXPECT_EQ(View().RowText(0), "     0.000");
}

/// The foot switch reads the number that the program page stores for the right button.
TEST_F(ReadOut, TheFootSwitchDoesWhatTheProgramPageChose) {
    ASSERT_FALSE(Settings().watchThread);
    for (const char* name : {"A", "B"})
        AddPlainStep(name);
    Stage().SetFootswitchType(1, 0);
    const auto choose = [this](Id action) {
        dialogs.Expect([action](WindowDriver& sheet) {
            sheet.OpenPage(TextId::ProgramTitle);
            sheet.Click(action);
            sheet.Ok();
        });
        Command(CommandId::SystemSetup);
    };
    const auto press = [this] {
        View().Poll();
        Stage().PressFootSwitch(true);
        View().Poll();
        Stage().PressFootSwitch(false);
        View().Poll();
    };

    // Run Control pauses and continues a run, and so does nothing while none runs.
    choose(Id::RunControl);
    press();
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);

    choose(Id::StartAndRun);
    press();
    EXPECT_EQ(Engine().GetMode(), WorkMode::Run);
}

TEST_F(ReadOut, BacksTheProgramUpAsOftenAsTheSettingsSay) {
    AddPlainStep("P1");
    Settings().program.autoBackup = true;
    Settings().program.backupTime = 10;
    const std::filesystem::path folder = Doc().GetProgramFolder();
    Sleep(9min);
    View().Poll();
    EXPECT_FALSE(std::filesystem::exists(folder / "Backup.prg"));
    Sleep(61s);
    View().Poll();
    EXPECT_TRUE(std::filesystem::exists(folder / "Backup.prg"));

    // The inspection edition keeps its programs under another name.
    Settings().typeCode = 8;
    Sleep(5min);
    View().Poll();
    EXPECT_FALSE(std::filesystem::exists(folder / "Backup.imr")) << "the clock starts at a backup";
    Sleep(5min + 1s);
    View().Poll();
    EXPECT_TRUE(std::filesystem::exists(folder / "Backup.imr"));
}

// A backup is no program of its own: the statistics stay with the program's file.
TEST_F(ReadOut, ABackupLeavesTheStatisticsWithTheProgramsFile) {
    AddPlainStep("P1");
    Engine().GetControl().doStat = 2;
    ASSERT_TRUE(Engine().FileSave(Doc().GetProgramFolder() / "part.prg"));
    const std::filesystem::path own = Engine().GetResultFolder() / "part.sta";
    ASSERT_EQ(Engine().GetStatCollect().GetFileName(), own);
    Settings().program.autoBackup = true;
    Settings().program.backupTime = 1;
    Sleep(61s);
    View().Poll();
    ASSERT_TRUE(std::filesystem::exists(Doc().GetProgramFolder() / "Backup.prg"));
    EXPECT_EQ(Engine().GetStatCollect().GetFileName(), own);
}

TEST_F(ReadOut, TheListShowsTheChosenAxesOfEachReading) {
    Settings().motion.outputAxis = 1 | 2;
    Settings().display.droOptions = 0;
    StandAt(12.5_mm, -3.25_mm);
    View().AddReading();
    SetPolar(true);
    Engine().GetControl().angleUnit = AngleUnit::DegreesMinutesSeconds;
    StandAt(std::cos(-0.5_deg) * 10.0_mm, std::sin(-0.5_deg) * 10.0_mm);
    View().AddReading();
    ASSERT_EQ(Doc().GetDroListCount(), 2);
    const std::string width = Engine().GetAxes() > 2 ? "    " : "";
    EXPECT_EQ(DroListLine(Engine(), Settings(), Doc().GetDroListItem(0)),
              " 12.500     -3.250" + width);
    EXPECT_EQ(DroListLine(Engine(), Settings(), Doc().GetDroListItem(1)), " 10.000      -0°30' 0\"")
        << "the sign of an angle under one degree stays";

    // Saved twice to one file, the lines follow each other, in the 8-bit text of the files.
    const auto file = home / "Result/readings.txt";
    desktop.WillChoose(file);
    desktop.WillChoose(file);
    dialogs.Expect([](WindowDriver& list) {
        list.Click(TextId::Save);
        list.Click(TextId::Save);
        list.Click(TextId::Close);
    });
    Command(CommandId::ViewList);
    const std::string lines = " 12.500     -3.250" + width +
                              "\r\n 10.000      -0\xB0"
                              "30' 0\"\r\n";
    EXPECT_EQ(home.Read("Result/readings.txt"), lines + lines);

    Settings().motion.outputAxis = 0;
    dialogs.Expect([](WindowDriver& list) {
        EXPECT_EQ(list.EntriesOf("Readings"), (std::vector<std::string>{"", ""}));
        list.Screenshot("dro_list");
        list.Click(TextId::Close);
    });
    Command(CommandId::ViewList);
}

TEST_F(ReadOut, TheOptionsGoToTheSettingsOnOkOnly) {
    Settings().motion.outputAxis = 1;
    Settings().display.droOptions = 0;
    for (const bool confirm : {false, true}) {
        dialogs.Expect([confirm](WindowDriver& options) {
            options.SetChecked("Y");
            options.SetChecked("Size 2");
            options.SetChecked(Id::Excel);
            options.Screenshot("dro_options");
            EXPECT_THAT(LayoutFaults(options.Window()), testing::IsEmpty());
            confirm ? options.Ok() : options.Cancel();
        });
        Command(CommandId::PositionListOptions);
        EXPECT_EQ(Settings().motion.outputAxis, confirm ? 3 : 1);
        EXPECT_EQ(Settings().display.droOptions, confirm ? 4 : 0);
        EXPECT_EQ(Settings().display.droRClick & 2, confirm ? 2 : 0);
    }
}

/// The read-out's own watch of the touch probe, on a machine that has no watch thread. The
/// simulated probe hangs at the stage's Z above a plate whose top is at 2 mm.
class ReadOutProbe : public ProgramTest {
protected:
    static constexpr double kTop = 2.0_mm;
    static constexpr double kTip = 0.5_mm;

    void SetUp() override {
        Start({.model = 3000,
               .simulated = true,
               .machine = "Probe=simulated\n",
               .part = Part{}.Plate({0, 0}, 20.0_mm, 20.0_mm).AtHeight(kTop)});
        ASSERT_FALSE(Settings().watchThread) << "the read-out only watches without the thread";
        Engine().GetControl().probeRack = true;
        CRack& rack = Engine().GetProbeRack();
        rack.Clear();
        CProbe probe;
        probe.SetName("Probe");
        probe.Add(CTip{.m_strName = "Master", .m_dRadius = kTip});
        rack.Add(probe);
        // In the idle mode a hit is a touch of the tip's calibration.
        Engine().SetProbeCalType(1);
        Engine().ClearProbeCalArray();
        JumpTo(3.0_mm, 4.0_mm, 8.0_mm);
        // Only the ticks of the test look at the probe, not the timer while the stage moves.
        View().findChild<QTimer*>("Polling")->stop();
        View().WatchProbe(true);
    }
    CDroView& View() { return *Doc().FindView<CDroView>(); }
    void JumpTo(double x, double y, double z) {
        Stage().JumpTo({x, y, z});
        Engine().UpdateFlyMoveThreadPos();
    }
    /// One tick of the read-out's timer, after the rest that follows a hit.
    void Tick() {
        Sleep(150ms);
        Engine().UpdateFlyMoveThreadPos();
        View().Poll();
    }
    int Hits() { return Engine().GetProbeCalArraySize(); }
};

TEST_F(ReadOutProbe, TakesATouchOnceAndStartsTheApproachAgain) {
    for (const double z : {6.0_mm, 5.0_mm, 4.0_mm}) {
        JumpTo(3.0_mm, 4.0_mm, z);
        Tick();
    }
    EXPECT_EQ(Engine().GetProbePathSize(), 3);
    EXPECT_EQ(Hits(), 0);

    JumpTo(3.0_mm, 4.0_mm, kTop + kTip - 0.01_mm);
    Tick();
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(Engine().GetProbePathSize(), 0);
    EXPECT_NEAR(Engine().GetTriggerPos(kAxisZ), kTop + kTip - 0.01_mm, 1e-9);

    // Resting on the part is the same touch.
    for (int n = 0; n < 5; ++n)
        Tick();
    EXPECT_EQ(Hits(), 1);

    // Lifted off, the next approach is followed from the start.
    JumpTo(3.0_mm, 4.0_mm, 5.0_mm);
    Tick();
    Tick();
    JumpTo(3.0_mm, 4.0_mm, 4.5_mm);
    Tick();
    EXPECT_EQ(Engine().GetProbePathSize(), 2);
    JumpTo(3.0_mm, 4.0_mm, kTop + kTip - 0.02_mm);
    Tick();
    EXPECT_EQ(Hits(), 2);

    View().WatchProbe(false);
    JumpTo(3.0_mm, 4.0_mm, 5.0_mm);
    Tick();
    JumpTo(3.0_mm, 4.0_mm, kTop);
    Tick();
    EXPECT_EQ(Hits(), 2);
}

TEST_F(ReadOutProbe, StartingTheWatchForgetsTheApproachSoFar) {
    for (const double z : {6.0_mm, 5.0_mm}) {
        JumpTo(3.0_mm, 4.0_mm, z);
        Tick();
    }
    ASSERT_EQ(Engine().GetProbePathSize(), 2);
    View().WatchProbe(true);
    EXPECT_EQ(Engine().GetProbePathSize(), 0);
}

/// A touch is told by the approach from the first place seen after the last hit to where the
/// probe latched.
TEST_F(ReadOutProbe, TakesNoTouchWhoseApproachCannotBeTold) {
    // Seen on the first look: which way the ball came cannot be told, and its centre is no
    // surface point.
    JumpTo(3.0_mm, 4.0_mm, kTop + kTip - 0.01_mm);
    Tick();
    EXPECT_EQ(Hits(), 0);
    EXPECT_EQ(Engine().GetProbePathSize(), 0);

    // Seen late: nothing was seen between the place it was lifted to and the latch.
    JumpTo(3.0_mm, 4.0_mm, 5.0_mm);
    Tick();
    Tick();
    JumpTo(3.0_mm, 4.0_mm, kTop + kTip - 0.01_mm);
    Tick();
    ASSERT_EQ(Hits(), 1);
    EXPECT_NEAR(Engine().GetProbePos(kAxisX), 3.0_mm, 1e-9);
    EXPECT_NEAR(Engine().GetProbePos(kAxisY), 4.0_mm, 1e-9);
    EXPECT_NEAR(Engine().GetProbePos(kAxisZ), Engine().GetTriggerPos(kAxisZ) - kTip, 1e-9);
}

/// The stage runs on through the part after the touch; by the next look it stands further from
/// where the probe latched than five tip radii, and the touch is not taken.
TEST_F(ReadOutProbe, DropsATouchThatLatchedFarFromWhereTheStageIs) {
    JumpTo(3.0_mm, 4.0_mm, 4.0_mm);
    Tick();
    Stage().SetAbsPos(std::array{3.0_mm, 4.0_mm, -4.0_mm});
    ASSERT_TRUE(Stage().WaitMoveDone());
    Tick();
    EXPECT_EQ(Hits(), 0);
    EXPECT_EQ(Engine().GetProbePathSize(), 0);
    EXPECT_NEAR(Engine().GetTriggerPos(kAxisZ), kTop + kTip, 0.001_mm)
        << "the latched position still goes to the engine";

    // Within the tolerance it is a touch: five radii are 2.5 mm.
    JumpTo(3.0_mm, 4.0_mm, 4.0_mm);
    Tick();
    Tick();
    Stage().SetAbsPos(std::array{3.0_mm, 4.0_mm, kTop + kTip - 2.4_mm});
    ASSERT_TRUE(Stage().WaitMoveDone());
    Tick();
    EXPECT_EQ(Hits(), 1);
}

}  // namespace
}  // namespace kep
