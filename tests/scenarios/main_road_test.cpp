// The main road on a model 30 from an empty installation: a picture of two holes is opened,
// millimetres and the data file are chosen, the circle tool laid over one hole calibrates the
// pixel size, and a program taught with the menus and clicks measures the holes' distance. Saved,
// reopened after a restart and run on the bad part's picture, it fails that distance. On the
// simulated machine, a distance taught in a new program offers its figures as the result list
// shows them.
#include <gmock/gmock.h>

#include <fmt/format.h>

#include <QTest>
#include <cmath>
#include <sstream>
#include <tuple>

#include "app/measpages/rect_calibration.h"
#include "app/measpages/result_rows.h"
#include "app/views/program_view.h"
#include "demo_machine.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/output/statistics/stat_collect.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/sample_part.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr int kFileSwitchedOn = 256;

class MainRoad : public DemoMachineTest {
protected:
    void SetUp() override {
        Start({.model = 30});
        const auto picture = home / "Image/holes.bmp";
        ASSERT_TRUE(CLeadImage{Render(SamplePart(SampleCondition::Good), SampleOptics(), {})}.Save(
            picture));
        desktop.WillChoose(picture);
        Window().Command(CommandId::OpenImage);
    }

    static WindowDriver Panel() { return WindowDriver{Doc().GetView(Pane::ToolPanel)->Widget()}; }

    /// Millimetres, the data file, the list and the file judging each result, and the pixel size
    /// from the circle tool over the left hole.
    void Prepare() {
        WindowDriver window = Window();
        window.Command(CommandId::SwitchUnit);
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.OpenPage(Id::Output);
            sheet.SetChecked(Id::File);
            for (const Phrase& page :
                 {Phrase(TextId::View), Phrase(Id::File) + "/" + Id::Clipboard}) {
                sheet.OpenPage(page);
                for (const char* column : {"Nominal", "Deviation", "P/F"}) {
                    sheet.Choose(Id::OutputNames, column);
                    sheet.Click(Id::AddOutputItem);
                }
            }
            sheet.Ok();
        });
        window.Command(CommandId::ResultFormat);
        window.Command(CommandId::CircleTool);
        PlaceCircleTool(-125);
        CalibrateOnTheTool();
    }

    /// The hole's diameter of 3 mm under the tool gives the pixel size.
    void CalibrateOnTheTool() {
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Choose(Id::Type, CCalibrateRectPage::kCircle);
            sheet.Type(EngineText::Diameter, "3");
            sheet.SetChecked(Id::CalibrateSelectedArea);
            sheet.Click(TextId::Calibrate);
            sheet.Ok();
        });
        Window().Command(CommandId::VideoCalibration);
    }

    /// Each hole from one hit of the circle tool, as the picture shows it.
    static void TeachBothHoles() {
        for (const int offset : {-125, 125}) {
            PlaceCircleTool(offset);
            Window().Command(CommandId::Circle);
            Window().Command(CommandId::EnterTool);
            Strip().Click(TextId::Finish);
        }
    }

    /// Over the hole that many pixels right of the middle, about its edge.
    static void PlaceCircleTool(int offset) {
        WindowDriver panel = Panel();
        panel.Type(Id::CenterX, std::to_string(offset));
        panel.Type(Id::CenterY, "0");
        panel.Type("R", "50");
        panel.Type("r", "25");
    }

    /// Between the first two lines, 10 mm give or take 0.05, picked from the program list.
    void TeachDistance() {
        Window().Command(CommandId::MeasureDistance);
        ClickLine(0);
        ClickLine(1);
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Screenshot("main_road_distance");
            sheet.Type(Id::Nominal, "10.000");
            sheet.Type(Id::PlusTolerance, "0.05");
            sheet.Type(Id::MinusTolerance, "0.05");
            sheet.Ok();
        });
        Strip().Click(TextId::Finish);
    }

    /// Collecting, and keeping what was collected with the program.
    void SwitchStatisticsToAuto() {
        dialogs.Expect([](WindowDriver& sheet) {
            sheet.Click(Id::Auto);
            sheet.Ok();
        });
        Window().Command(CommandId::StatisticsSetting);
    }

    /// The picture of the part whose second hole lies 0.15 mm further out.
    void OpenTheBadPart() {
        const auto bad = home / "Image/bad.bmp";
        ASSERT_TRUE(
            CLeadImage{Render(SamplePart(SampleCondition::Bad), SampleOptics(), {})}.Save(bad));
        desktop.WillChoose(bad);
        Window().Command(CommandId::OpenImage);
    }

    static CProgramView& ProgramView() { return *Doc().FindView<CProgramView>(); }

    /// A click on the line in the program list.
    static void ClickLine(int line) {
        CProgramView& view = ProgramView();
        const QPoint at = view.visualRect(view.model()->index(line, 0)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    }

    static int LineOf(StepKind kind) {
        for (int line = 0; line < Engine().GetTotal(); ++line) {
            if (Engine().GetItem(line)->m_wKind == kind)
                return line;
        }
        return -1;
    }

    /// The result file's line of the step, in words.
    std::vector<std::string> ResultLine(const std::string& name) const {
        std::istringstream file{home.Read("Result/Result.txt")};
        for (std::string line; std::getline(file, line);) {
            std::istringstream words{line};
            std::vector<std::string> split{std::istream_iterator<std::string>{words}, {}};
            if (!split.empty() && split.front().ends_with(name))
                return split;
        }
        return {};
    }
};

TEST_F(MainRoad, TheHoleCalibratesThePixelSizeAndTheSettingsOutlastARestart) {
    ASSERT_EQ(App().Camera().GetImageSize(), SampleOptics().imageSize);
    WindowDriver window = Window();
    window.Command(CommandId::SwitchUnit);
    EXPECT_EQ(Engine().GetControl().unit, LengthUnit::Millimetre);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Output);
        sheet.SetChecked(Id::File);
        sheet.Ok();
    });
    window.Command(CommandId::ResultFormat);
    EXPECT_NE(Engine().GetControl().outputFile & kFileSwitchedOn, 0);

    window.Command(CommandId::CircleTool);
    ASSERT_EQ(Engine().GetToolID(), ToolType::Circle);
    // Over the left hole, 5 mm left of the middle and 75 pixels across.
    PlaceCircleTool(-125);
    EXPECT_EQ(Engine().GetToolPos0(), (Point{-125, 0}));
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{25, 50}));

    CalibrateOnTheTool();
    const double pixel = SampleOptics().pixelWidth;
    EXPECT_NEAR(Engine().GetControl().pixelX, pixel, pixel * 0.003);
    EXPECT_NEAR(Engine().GetControl().pixelY, pixel, pixel * 0.003);
    const double calibrated = Engine().GetControl().pixelX;

    Restart();
    EXPECT_NEAR(Engine().GetControl().pixelX, calibrated, 1e-10) << "kept to ten decimals";
    EXPECT_EQ(Engine().GetControl().unit, LengthUnit::Millimetre);
    EXPECT_NE(Engine().GetControl().outputFile & kFileSwitchedOn, 0);
    EXPECT_EQ(App().Camera().GetImageSize(), SampleOptics().imageSize);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

TEST_F(MainRoad, AProgramTaughtWithTheMenusFailsTheBadPartByWhatItIsOff) {
    Prepare();
    WindowDriver window = Window();
    TeachBothHoles();
    ASSERT_EQ(Engine().GetTotal(), 2);
    const std::string circle1 = Engine().GetItem(0)->m_strName;
    const std::string circle2 = Engine().GetItem(1)->m_strName;

    // The frame and the distance are picked from the program list.
    window.Command(CommandId::DatumFrame);
    ClickLine(0);
    ClickLine(1);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("main_road_frame");
        sheet.Ok();
    });
    Strip().Click(TextId::Finish);
    ASSERT_NE(LineOf(StepKind::Frame), -1);

    TeachDistance();
    const int distanceLine = LineOf(StepKind::MeasureDistance);
    ASSERT_NE(distanceLine, -1);
    const CItem& taught = *Engine().GetItem(distanceLine);
    ASSERT_FALSE(taught.m_arrResult.empty());
    EXPECT_NEAR(taught.m_arrResult[0].m_dNominal, 10.0_mm, 1e-9);
    const std::string distance = taught.m_strName;

    const auto program = home / "Program/holes.prg";
    desktop.WillChoose(program);
    window.Command(CommandId::SaveAs);
    Restart();
    desktop.WillChoose(program);
    Window().Command(CommandId::Open);
    ASSERT_EQ(Engine().GetTotal(), 4);
    OpenTheBadPart();
    Window().Command(CommandId::Run);
    ASSERT_TRUE(QTest::qWaitFor([] { return Engine().GetMode() == WorkMode::Idle; }, 10000));

    EXPECT_TRUE(ProgramView().Model().IsFailed(distanceLine));
    EXPECT_FALSE(ProgramView().Model().IsFailed(1));
    // The second hole lies 0.15 mm further out.
    const std::vector<std::string> row = ResultRow(distance);
    ASSERT_EQ(row.size(), 6) << "name, type, actual, nominal, deviation, pass or fail";
    EXPECT_EQ(row[3], "10.0000");
    EXPECT_NEAR(std::stod(row[4]), std::stod(row[2]) - 10.0, 0.00011);
    EXPECT_NEAR(std::stod(row[4]), 0.15, 0.01);
    EXPECT_EQ(row[5], "FAIL");
    const std::vector<std::string> line = ResultLine(distance);
    EXPECT_THAT(line, testing::IsSupersetOf({row[2], row[3], row[4], row[5]}))
        << "the result file agrees with the list";
    Window().Screenshot("main_road_bad_part");
}

// A program taught from a new one and run before it was ever saved: what its statistics collected
// is kept under the name it is saved as, through a new program and opening it again.
TEST_F(MainRoad, StatisticsOfAProgramTaughtFromNewOutlastSaveAsNewAndOpen) {
    Prepare();
    ShowResultPage();
    SwitchStatisticsToAuto();
    Window().Command(CommandId::New);
    TeachBothHoles();
    TeachDistance();
    OpenTheBadPart();
    RunOnTheWindow();
    const auto distanceValues = [] {
        const CStatList* distance = Engine().GetStatList(0);
        return distance ? std::tuple(distance->GetCount(), int{distance->failCount})
                        : std::tuple(0, 0);
    };
    // The value measured while teaching is one too: every result filed adds to the statistics.
    ASSERT_EQ(distanceValues(), std::tuple(2, 1));
    Window().Screenshot("main_road_statistics_taught_and_run");

    const auto program = home / "Program/taught.prg";
    desktop.WillChoose(program);
    Window().Command(CommandId::SaveAs);
    Window().Command(CommandId::New);
    desktop.WillChoose(program);
    Window().Command(CommandId::Open);
    EXPECT_EQ(distanceValues(), std::tuple(2, 1)) << "the runs collected before the save";
    desktop.WillChoose(home / "Image/holes.bmp");
    Window().Command(CommandId::OpenImage);
    RunOnTheWindow();
    EXPECT_EQ(distanceValues(), std::tuple(3, 1));
    Window().Screenshot("main_road_statistics_reopened_and_run");
    CStatCollect kept;
    ASSERT_TRUE(kept.Open(home / "Result/taught.sta"));
    ASSERT_EQ(kept.GetLists().size(), 1u);
    EXPECT_EQ(kept.GetLists().front().GetCount(), 3);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

// Saved for the first time onto a name whose statistics file holds runs of another program, a
// new program's runs are in no file yet: the operator is asked which to keep.
TEST_F(MainRoad, AFirstSaveOntoAFileThatHoldsStatisticsAsksBeforeDroppingTheRunsSoFar) {
    Prepare();
    ShowResultPage();
    SwitchStatisticsToAuto();
    const auto distanceValues = [] {
        const CStatList* distance = Engine().GetStatList(0);
        return distance ? distance->GetCount() : 0;
    };
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        const auto program = home / (answer == Answer::Yes ? "Program/yes.prg" : "Program/no.prg");
        const auto file = home / "Result" / (program.stem() += ".sta");
        CStatCollect earlier;
        CResult held;
        held.m_strName = "Held";
        held.m_strTitle = "D";
        held.m_dActual = 1.0;
        earlier.AddStat(held);
        ASSERT_TRUE(earlier.Save(file));
        Window().Command(CommandId::New);
        TeachBothHoles();
        TeachDistance();
        RunOnTheWindow();
        ASSERT_EQ(distanceValues(), 2) << "taught and run";

        desktop.WillAnswer(answer);
        desktop.WillChoose(program);
        Window().Command(CommandId::SaveAs);
        EXPECT_THAT(desktop.TakeMessages(),
                    testing::ElementsAre(file.string() +
                                         " already holds statistics. Write the ones collected so "
                                         "far over them? No opens the file's statistics and drops "
                                         "the ones collected so far."));
        CStatCollect kept;
        ASSERT_TRUE(kept.Open(file));
        ASSERT_EQ(kept.GetLists().size(), 1U);
        if (answer == Answer::Yes) {
            EXPECT_EQ(distanceValues(), 2) << "the runs so far";
            EXPECT_EQ(kept.GetLists().front().GetCount(), 2) << "written into the file at once";
        } else {
            EXPECT_EQ(Engine().GetStatList(0)->name, "Held") << "the file's";
            EXPECT_EQ(kept.GetLists().front().name, "Held") << "left as it was";
        }
    }
}

/// A new program on the simulated machine of scripts/run --machine, in millimetres.
class MachineRoad : public MainRoad {
protected:
    void SetUp() override {
        StartDemoMachine(3000);
        Window().Command(CommandId::New);
        ASSERT_EQ(Engine().GetTotal(), 0);
    }
};

// The distance's set-up offers the taught distance and the default tolerances of the set-up, and
// shows its figures as the result list will, whatever decimals the operator types.
TEST_F(MachineRoad, TheDistancesSetUpShowsItsFiguresAsTheResultListDoes) {
    Window().Command(CommandId::CircleTool);
    TeachBothHoles();
    ASSERT_EQ(Engine().GetTotal(), 2);
    Window().Command(CommandId::MeasureDistance);
    ClickLine(0);
    ClickLine(1);
    // Each row's nominal, plus, minus, actual and deviation.
    using Rows = std::vector<std::vector<std::string>>;
    Rows offered, typed;
    const auto read = [](const WindowDriver& sheet) {
        Rows rows;
        for (int row = 0; sheet.IsShown({Id::PlusTolerance, row}); ++row) {
            rows.push_back({});
            for (const Phrase& field :
                 {Phrase(Id::Nominal), Phrase(Id::PlusTolerance), Phrase(Id::MinusTolerance),
                  Phrase(Id::Actual), Phrase(Id::Deviation)})
                rows.back().push_back(sheet.TextOf({field, row}));
        }
        return rows;
    };
    dialogs.Expect([&](WindowDriver& sheet) {
        sheet.Screenshot("machine_road_distance_offered");
        offered = read(sheet);
        sheet.Type(Id::Nominal, "10");
        sheet.Type(Id::PlusTolerance, "0.05");
        sheet.Type(Id::MinusTolerance, "0.05");
        sheet.Screenshot("machine_road_distance_typed");
        typed = read(sheet);
        sheet.Ok();
    });
    Strip().Click(TextId::Finish);
    const int line = LineOf(StepKind::MeasureDistance);
    ASSERT_NE(line, -1);
    const CItem& step = *Engine().GetItem(line);
    const std::string actual = FixedText(step.m_arrResult.at(0).m_dActual * 25.4, 4);
    ASSERT_EQ(offered.size(), step.m_arrResult.size());
    ASSERT_FALSE(typed.empty());

    // The distance as the list shows it, and the set-up's default tolerance of 0.001 in.
    EXPECT_THAT(offered[0], testing::ElementsAre(actual, "0.0254", "0.0254", actual, "0.0000"));
    for (std::size_t row = 1; row < offered.size(); ++row) {
        SCOPED_TRACE(step.m_arrResult[row].m_strTitle);
        const bool angle = step.m_arrResult[row].m_wUnit == ResultUnit::Angle;
        EXPECT_EQ(offered[row][1], angle ? "0.0573" : "0.0254") << "0.001 rad or 0.001 in";
        EXPECT_EQ(offered[row][1], offered[row][2]);
    }
    // Typed to two decimals, the figures stay at the list's four, against the typed nominal.
    EXPECT_EQ(typed[0][3], actual);
    EXPECT_EQ(typed[0][4], FixedText(std::stod(actual) - 10.0, 4));

    RunOnTheWindow();
    const std::vector<std::string> row = ResultRow(Engine().GetItem(line)->m_strName);
    ASSERT_EQ(row.size(), 5) << "name, actual, nominal, deviation, pass or fail";
    EXPECT_EQ(row[2], "10.0000");
    EXPECT_EQ(row[3], FixedText(std::stod(row[1]) - 10.0, 4));
    Window().Screenshot("machine_road_run");
}

/// With the display digits for every result, or with each result at its own.
class MachineRoadDigits : public MachineRoad, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(, MachineRoadDigits, testing::Bool(), [](const auto& info) {
    return info.param ? "OwnDigits" : "DisplayDigits";
});

// A taught angle, angularity and position offer their nominals, which are what was measured, with
// the decimals of the result list, not with all that the measured value has.
TEST_P(MachineRoadDigits, TaughtAnglesAndPositionsOfferTheirNominalsAsTheResultListShowsThem) {
    Engine().GetControl().perResultDigits = GetParam();
    dialogs.Always([](WindowDriver& sheet) { sheet.Ok(); });
    WindowDriver window = Window();
    // The plate's right edge, then its upper edge, each from two hits of the edge tool.
    for (const auto& [x, y, degrees, last] : {std::tuple{250, -100, 0, false},
                                              {250, 100, 0, true},
                                              {-150, 150, 90, false},
                                              {150, 150, 90, true}}) {
        if (Engine().GetMode() == WorkMode::Idle)
            window.Command(CommandId::Line);
        window.Command(CommandId::EdgeTool);
        WindowDriver panel = Panel();
        panel.Type(Id::CenterX, std::to_string(x));
        panel.Type(Id::CenterY, std::to_string(y));
        panel.Type(EngineText::Angle, std::to_string(degrees));
        window.Command(CommandId::EnterTool);
        if (last)
            Strip().Click(TextId::Finish);
    }
    ASSERT_EQ(Engine().GetTotal(), 2);
    window.Command(CommandId::CircleTool);
    TeachBothHoles();
    ASSERT_EQ(Engine().GetTotal(), 4);

    std::vector<std::string> angle;
    dialogs.Expect([&angle](WindowDriver& sheet) {
        sheet.Screenshot("machine_road_angle_offered");
        for (const Phrase& field : {Phrase(Id::Actual), Phrase(Id::Nominal),
                                    Phrase(Id::PlusTolerance), Phrase(Id::MinusTolerance)})
            angle.push_back(sheet.TextOf(field));
        sheet.Ok();
    });
    window.Command(CommandId::MeasureAngle);
    ClickLine(0);
    ClickLine(1);
    Strip().Click(TextId::Finish);
    const int angleLine = LineOf(StepKind::MeasureAngle);
    ASSERT_NE(angleLine, -1);
    const std::vector<std::string> angleRow = ResultRow(Engine().GetItem(angleLine)->m_strName);
    ASSERT_EQ(angleRow.size(), 5) << "name, actual, nominal, deviation, pass or fail";
    // The plate's corner is square. Measured a hair off one side of it the angle reads just under
    // 90 degrees, a hair off the other side as a negative acute angle, which keeps its sign.
    EXPECT_NEAR(std::abs(std::stod(angleRow[1])), 90.0, 0.05);
    // The nominal as the list shows it, and the set-up's default tolerance of 0.001 rad.
    EXPECT_THAT(angle, testing::ElementsAre(angleRow[1], angleRow[1], "0.0573", "0.0573"));

    // The angularity of the right edge to the machine's X axis, taught as the angle it stands at.
    std::string basicAngle;
    dialogs.Expect([&basicAngle](WindowDriver& sheet) {
        basicAngle = sheet.TextOf(Phrase("Basic Angle"));
        sheet.Ok();
    });
    window.Command(CommandId::MeasureAngularity);
    ClickLine(0);
    Strip().Click(TextId::Finish);
    ASSERT_FALSE(basicAngle.empty());
    EXPECT_NEAR(std::abs(std::stod(basicAngle)), 90.0, 0.05);
    EXPECT_EQ(basicAngle.size() - basicAngle.find('.'), 5) << "four decimals, as the list shows";

    std::vector<std::string> basic;
    std::string diameter;
    dialogs.Expect([&basic, &diameter](WindowDriver& sheet) {
        sheet.Screenshot("machine_road_position_offered");
        // The measured X and Y, each beside its nominal.
        for (int axis = 0; axis < 2; ++axis) {
            basic.push_back(sheet.TextOf({Id::Actual, axis + 1}));
            basic.push_back(sheet.TextOf({Id::Nominal, axis}));
        }
        // A material condition offers the hole's size as taught.
        sheet.Click("MMC");
        diameter = sheet.TextOf({Id::Nominal, 2});
        sheet.Click("RFS");
        sheet.Ok();
    });
    window.Command(CommandId::MeasurePosition);
    ClickLine(3);
    Strip().Click(TextId::Finish);
    ASSERT_EQ(basic.size(), 4);
    // The right hole's centre, 5 mm right of the machine's zero.
    EXPECT_NEAR(std::stod(basic[0]), 5.0, 0.01);
    EXPECT_EQ(basic[1], basic[0]);
    EXPECT_EQ(basic[3], basic[2]);
    EXPECT_EQ(basic[0].size() - basic[0].find('.'), 5) << "four decimals, as the list shows";
    EXPECT_NEAR(std::stod(diameter), 3.0, 0.01);
    EXPECT_EQ(diameter.size() - diameter.find('.'), 5) << "four decimals, as the list shows";
}

/// The simulated machine on the demo installation, calibrated as the operator calibrates it, and
/// then the demo program run on the good part.
class CalibratedRun : public MainRoad {
protected:
    void SetUp() override { StartDemoMachine(3000); }

    /// The demo's distance after a run, in millimetres.
    static double RunAndReadTheDistance() {
        RunOnTheWindow();
        const CItem* distance = Engine().GetItem("Dist1");
        EXPECT_NE(distance, nullptr);
        return distance ? distance->m_dValue[0] * 25.4 : 0.0;
    }

    static constexpr double kTrueDistance = kSamplePitch * 25.4;
    /// A tenth of a pixel, as the demo's figures are measured.
    static constexpr double kRunWithin = 0.004;
    /// The demo's distance after a calibration on its hole: a hundredth of a pixel on the hole's
    /// 75 is 1.3 um over the 10 mm.
    static constexpr double kCalibratedWithin = 0.0025;
};

TEST_F(CalibratedRun, VideoCalibrationOnTheLeftHoleReadsItBackAndKeepsTheDemoDistance) {
    Stage().JumpTo({0, 0, 0, 0});
    Window().Command(CommandId::CircleTool);
    PlaceCircleTool(-125);
    CalibrateOnTheTool();
    const double pixel = Engine().GetControl().pixelX * 25.4;
    RecordProperty("pixel_mm", fmt::format("{:.7f}", pixel));
    const double distance = RunAndReadTheDistance();
    const CItem* left = Engine().GetItem("Circle1");
    ASSERT_NE(left, nullptr);
    const double diameter = left->m_dValue[0] * 25.4;
    RecordProperty("dist1_mm", fmt::format("{:.4f}", distance));
    RecordProperty("circle1_d_mm", fmt::format("{:.4f}", diameter));
    // The hole's diameter is the standard: the run reads it back, and every other length by the
    // same scale, so a hole read small makes every distance long.
    EXPECT_NEAR(diameter, kSampleHoleDiameter * 25.4, kRunWithin);
    EXPECT_NEAR(pixel, 0.04, 0.04 * kCalibratedWithin / kTrueDistance);
    EXPECT_NEAR(distance, kTrueDistance, kCalibratedWithin);
}

// Quick Calibration asks for an empty program: the plate, 20 x 12 mm, is the target; then the
// demo program is opened and run.
TEST_F(CalibratedRun, QuickCalibrationOnThePlateKeepsTheDemoDistance) {
    Stage().JumpTo({0, 0, 0, 0});
    Window().Command(CommandId::New);
    ASSERT_EQ(Engine().GetTotal(), 0);
    Settings().optics.quickCalibrations.at(0) = {.sizeX = 20.0_mm, .sizeY = 12.0_mm, .type = 0};
    desktop.WillAnswer(Answer::Ok);
    Window().Command(CommandId::QuickCalibration1);
    EXPECT_THAT(desktop.TakeMessages(), testing::ElementsAre(Tr(TextId::PlaceCalibrationRect),
                                                             Tr(TextId::CalibrationCompleted)));
    const CONTROL_STRUCT& control = Engine().GetControl();
    RecordProperty("pixel_mm",
                   fmt::format("{:.7f} {:.7f}", control.pixelX * 25.4, control.pixelY * 25.4));
    EXPECT_NEAR(control.pixelX * 25.4, 0.04, 0.04 * 0.003);
    EXPECT_NEAR(control.pixelY * 25.4, 0.04, 0.04 * 0.003);
    desktop.WillChoose(home / "Program/sample.prg");
    Window().Command(CommandId::Open);
    ASSERT_EQ(Engine().GetTotal(), 4);
    const double distance = RunAndReadTheDistance();
    RecordProperty("dist1_mm", fmt::format("{:.4f}", distance));
    EXPECT_NEAR(distance, kTrueDistance, kRunWithin);
}

}  // namespace
}  // namespace kep
