// Running Tool steps. The part always changes between teaching and running.

#include <gmock/gmock.h>

#include <array>

#include "engine/devices/step_lights.h"
#include "engine/geometry/frame.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool_array.h"
#include "engine/tools/tool_group.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/tool_run_fixture.h"

namespace kep {
namespace {

/// A plate from x = 2 to 22 mm with a hole, or one that much larger and shifted.
Part Plate(PartPoint shift = {}, double growth = 0.0) {
    return Part{}
        .Plate({12.0_mm, 5.0_mm}, 20.0_mm + growth, 10.0_mm)
        .Hole({13.0_mm, 7.0_mm}, 2.0_mm + growth)
        .Moved(shift);
}

void TeachEdgeCircleEdge(Workstation& ws) {
    ws.TeachToolAt(ToolType::Edge, {2.0_mm, 4.0_mm});
    ws.TeachToolAt(ToolType::Circle, {13.0_mm, 7.0_mm});
    ws.engine.GetToolFeature(ToolType::Edge)->SetPole(1);
    ws.TeachToolAt(ToolType::Edge, {22.0_mm, 6.0_mm});
}

void ExpectAt(Workstation& ws, std::string_view name, PartPoint where, double pixels = 0.1) {
    const CItem& item = ws.Item(name);
    EXPECT_TRUE(item.IsValid()) << name;
    EXPECT_NEAR(item.m_dPoint[0], where.x, pixels * ws.PixelSize()) << name;
    EXPECT_NEAR(item.m_dPoint[1], where.y, pixels * ws.PixelSize()) << name;
}

class OnEveryPath : public testing::TestWithParam<RunPath> {
protected:
    Workstation ws{Plate()};
    const double px = ws.PixelSize();
};

INSTANTIATE_TEST_SUITE_P(ToolRun, OnEveryPath, testing::ValuesIn(kRunPaths),
                         [](const auto& info) { return PrintToString(info.param); });

TEST_P(OnEveryPath, AReopenedProgramFollowsAShiftedAndResizedPart) {
    const auto file = ws.installation->ProgramFolder() / "plate.prg";
    TeachEdgeCircleEdge(ws);
    ASSERT_TRUE(ws.engine.FileSave(file));
    ws.engine.FileNew();
    ASSERT_TRUE(ws.engine.FileOpen(file));

    ws.Place(Plate({0.123_mm, -0.087_mm}, 0.05_mm));
    ws.StandAt(40.0_mm, 40.0_mm);
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(LineRunner(ws, GetParam()).RunAll());
        EXPECT_NEAR(ws.Item("Point1").m_dPoint[0], 2.098_mm, 0.02 * px);
        ExpectAt(ws, "Circle1", {13.123_mm, 6.913_mm});
        EXPECT_NEAR(ws.Diameter("Circle1"), 2.05_mm, 0.15 * px);
        EXPECT_LT(LineOf(ws.Item("Line1")).Distance({22.148_mm, 6.3_mm, 0}), 0.02 * px);
        EXPECT_NEAR(ws.Item("Line1").m_Draw.m_fValue[3], 22.148_mm, 0.1 * px);
    }
}

TEST_P(OnEveryPath, AToolThatPausesGivesThePointThatTheOperatorAligned) {
    ws.TeachToolAt(ToolType::Edge, {2.0_mm, 4.0_mm});
    ws.TeachToolAt(ToolType::Crosshair, {8.0_mm, 3.0_mm});
    ws.TeachToolAt(ToolType::Crosshair, {15.0_mm, 3.0_mm});

    LineRunner runner{ws, GetParam()};
    ASSERT_TRUE(runner.RunLine(0));
    for (const int line : {1, 2}) {
        const double x = line == 1 ? 8.0_mm : 15.0_mm;
        if (GetParam() == RunPath::ManualStage)
            runner.MoveStageTo(x, 3.0_mm);
        ASSERT_FALSE(runner.RunLine(line));
        EXPECT_EQ(ws.engine.GetPauseType(), PauseType::Operator);
        EXPECT_EQ(ws.engine.GetPauseString(), "Move crosshair to align a point!");

        runner.MoveStageTo(x + 0.1_mm, 3.0_mm);
        ws.engine.MoveToolRelative({5, -20});
        ASSERT_TRUE(runner.RunLine(line));
        ExpectAt(ws, ws.engine.GetItem(line)->m_strName, {x + 0.15_mm, 3.2_mm}, 0.001);
    }
}

TEST_P(OnEveryPath, AStepWithoutItsToolFails) {
    TeachEdgeCircleEdge(ws);
    ws.engine.GetProgramTools().RemoveKey(1);
    ws.engine.GetTool(2)->m_wType = ToolType{77};
    for (const int line : {0, 1}) {
        EXPECT_FALSE(LineRunner(ws, GetParam()).RunLine(line));
        EXPECT_FALSE(ws.engine.GetItem(line)->IsValid());
    }
}

TEST_P(OnEveryPath, AfterASkippedFailureTheNextToolIsMeasuredInItsOwnPlace) {
    TeachEdgeCircleEdge(ws);
    ws.Control().skipOnFail = true;
    ws.Place(Part{}.Plate({12.1_mm, 5.0_mm}, 20.0_mm, 10.0_mm));
    ws.StandAt(13.0_mm, 7.0_mm);
    LineRunner runner{ws, GetParam()};
    runner.RunLine(1);
    EXPECT_FALSE(ws.Item("Circle1").IsValid());
    EXPECT_EQ(ws.engine.GetPauseType(), PauseType::None);
    ASSERT_TRUE(runner.RunLine(2));
    EXPECT_NEAR(ws.Item("Line1").m_dPoint[0], 22.1_mm, 0.02 * px);
}

TEST_P(OnEveryPath, ToolsTurnWithThePart) {
    // Far from the image centre, so that a tool which stays unturned misses its feature.
    ws.Place(Plate().Hole({8.0_mm, 3.0_mm}, 0.5_mm));
    ws.Control().toolRotate = true;
    ws.StandAt(6.0_mm, 2.0_mm);
    PlaceToolOver(ws, ToolType::Circle, {8.0_mm, 3.0_mm}, {15, 35});
    ws.TeachActiveTool();
    ws.StandAt(20.0_mm, 5.0_mm);
    PlaceToolOver(ws, ToolType::Edge, {22.0_mm, 6.0_mm}, {12, 100}).SetPole(1);
    ws.TeachActiveTool();

    const PartPoint pivot{6.0_mm, 2.0_mm};
    const auto turned = [&](PartPoint p) { return pivot + (p - pivot).Turned(10_deg); };
    ws.Place(ws.Camera().GetPart().Turned(10_deg, pivot));
    LineRunner runner{ws, GetParam()};
    const PartPoint onAxis = turned({7.0_mm, 2.0_mm});
    ws.engine.GetFrameStruct(0)->Create({pivot.x, pivot.y, 0}, CDPoint{onAxis.x, onAxis.y, 0},
                                        FrameAxis::X, false);
    ws.engine.SetPartAngle(10_deg);
    ASSERT_TRUE(runner.RunAll());

    ExpectAt(ws, "Circle1", turned({8.0_mm, 3.0_mm}));
    for (const double y : {5.1_mm, 6.9_mm}) {
        const PartPoint onEdge = turned({22.0_mm, y});
        EXPECT_LT(LineOf(ws.Item("Line1")).Distance({onEdge.x, onEdge.y, 0}), 0.5 * px);
    }
    EXPECT_GT(ws.engine.GetTool(2)->GetEdgeTotal(), 85);
    EXPECT_EQ(ws.engine.GetTool(2)->m_dDirection, 0.0);
}

TEST_P(OnEveryPath, TheHitsOfAFeatureFollowThePartWhenTheOperatorRuns) {
    ws.TeachCircleAt({13.0_mm, 7.0_mm});
    ws.engine.ClearNameArray();
    ws.engine.SetMode(WorkMode::Teach);
    ws.engine.Teach(StepKind::Line);
    ws.HitToolAt(ToolType::Edge, {22.0_mm, 2.0_mm});
    ws.HitToolAt(ToolType::Edge, {22.0_mm, 8.0_mm});
    ASSERT_TRUE(ws.engine.TeachDone());

    ws.Place(Plate({0.1_mm, -0.1_mm}, 0.05_mm));
    if (GetParam() == RunPath::MoveThread)
        ws.engine.StartMoveThread(0);
    if (GetParam() == RunPath::ManualStage)
        ws.engine.moveType = MoveType::Manual;
    int moves = 0;
    for (bool ended = ws.Run(); !ended; ended = ws.Proceed()) {
        ASSERT_TRUE(ws.engine.IfWaitManualMove() && ++moves <= 3) << moves;
        ws.StandAt(ws.engine.GetMovePoint().x, ws.engine.GetMovePoint().y);
        ws.stepper.FinishMove();
    }
    ExpectAt(ws, "Circle1", {13.1_mm, 6.9_mm});
    EXPECT_NEAR(ws.Diameter("Circle1"), 2.05_mm, 0.15 * px);
    EXPECT_LT(LineOf(ws.Item("Line1")).Distance({22.125_mm, 0, 0}), 0.05 * px);
}

TEST(ToolRun, AProgramOfModel30RunsOnModel1) {
    const auto parts = [](PartPoint shift) {
        return Part{}.Plate({}, 4.0_mm, 4.0_mm).Hole({0.3_mm, 0.2_mm}, 1.0_mm).Moved(shift);
    };
    Workstation ws{parts({}), {.model = 30}};
    PlaceEdgeTool(ws, {-2.0_mm, 0}, 0_deg);
    ws.TeachActiveTool();
    PlaceToolOver(ws, ToolType::Circle, {0.3_mm, 0.2_mm}, {25, 75});
    ws.TeachActiveTool();
    PlaceEdgeTool(ws, {2.0_mm, 0}, 0_deg);
    ws.TeachActiveTool();

    ws.engine.SetSystem(1);
    ws.Place(parts({0.111_mm, 0.05_mm}));
    ASSERT_TRUE(LineRunner(ws, RunPath::Direct).RunAll());
    EXPECT_NEAR(ws.Item("Point1").m_dPoint[0], -1.889_mm, 0.02 * ws.PixelSize());
    ExpectAt(ws, "Circle1", {0.411_mm, 0.25_mm});
    EXPECT_NEAR(ws.Item("Point2").m_dPoint[0], 2.111_mm, 0.02 * ws.PixelSize());
}

// Where a tool is measured comes from a program file or a text program's commanded position, and
// may be any number: a place beyond the travel fails the step before the stage leaves.
TEST(ToolRunTravel, AToolStoredBeyondTheTravelFailsOnEveryPathThatDrivesTheStage) {
    for (const RunPath path : {RunPath::Direct, RunPath::MoveThread}) {
        SCOPED_TRACE(PrintToString(path));
        Workstation ws{Plate()};
        TeachEdgeCircleEdge(ws);
        ToolStep{ws.Item("Circle1")}.SetStagePosition({13.0_mm, 1e308, 0});
        ws.StandAt(5.0_mm, 5.0_mm);
        (void)ws.desktop.TakeMessages();
        LineRunner runner{ws, path};
        EXPECT_FALSE(runner.RunLine(1));
        EXPECT_NEAR(ws.Stage().TruePosition()[kAxisX], 5.0_mm, 1e-9);
        EXPECT_NEAR(ws.Stage().TruePosition()[kAxisY], 5.0_mm, 1e-9);
        EXPECT_THAT(ws.desktop.TakeMessages(),
                    testing::Contains(testing::HasSubstr("outside the travel")));
    }
}

// Taught with the camera focusing on a second Z axis (drive 3), the step drives that axis to its
// height and leaves the first Z where it stands.
TEST(ToolRunSecondZ, AStepTaughtOnTheSecondZDrivesThatAxis) {
    constexpr int kSecondZ = 3;
    Workstation ws{Plate(), {.stage = {.secondZAxis = kSecondZ}}};
    TeachEdgeCircleEdge(ws);
    ToolStep step{ws.Item("Circle1")};
    step.SetUsesSecondZ(true);
    step.SetStagePosition({13.0_mm, 7.0_mm, 0.25});
    ws.Stage().JumpTo({5.0_mm, 5.0_mm, 0.0, 0.5});
    ws.Control().turboRun = true;
    LineRunner runner{ws, RunPath::Direct};
    runner.RunLine(1);
    const StagePosition at = ws.Stage().TruePosition();
    EXPECT_GT(at[kAxisX], 10.0_mm) << "X and Y went to the step";
    EXPECT_NEAR(at[kAxisZ], 0.0, 1e-9);
    EXPECT_NEAR(at[kSecondZ], 0.25, 1e-6);
}

class DirectRun : public testing::Test {
protected:
    DirectRun() { TeachEdgeCircleEdge(ws); }
    double StageX() { return ws.Stage().TruePosition()[kAxisX]; }

    Workstation ws{Plate()};
};

// Whatever a tick of the run does, the picture shows a tool after it: the one in hand while the
// stage drives on, the next one where it measures, and the last one when the run has ended.
TEST(ToolRunPicture, EveryTickOfARunLeavesAToolOnThePicture) {
    constexpr std::array kHoles{PartPoint{4.0_mm, 3.0_mm}, PartPoint{16.0_mm, 3.0_mm},
                                PartPoint{16.0_mm, 11.0_mm}, PartPoint{4.0_mm, 11.0_mm}};
    Workstation ws{Part{}
                       .Hole(kHoles[0], 2.0_mm)
                       .Hole(kHoles[1], 2.0_mm)
                       .Hole(kHoles[2], 2.0_mm)
                       .Hole(kHoles[3], 2.0_mm)};
    for (const PartPoint hole : kHoles)
        ws.TeachToolAt(ToolType::Circle, hole);
    // Every tool lies over the middle of the picture, where the last hole is seen.
    ToolScreen screen{ws};
    const Point middle = ws.engine.GetActiveTool()->GetPos();
    ASSERT_TRUE(ws.StartRun());
    int ticks = 0;
    while (ws.stepper.Timer() && ticks < 1000) {
        screen.Wipe();
        Sleep(*ws.stepper.Timer());
        ws.stepper.OnTimer();
        ++ticks;
        EXPECT_TRUE(screen.IsMarked(middle, 8))
            << "tick " << ticks << " at line " << ws.engine.GetRunLine();
    }
    EXPECT_EQ(ws.engine.GetMode(), WorkMode::Idle);
    for (int line = 0; line < ws.engine.GetTotal(); ++line)
        EXPECT_TRUE(ws.engine.GetItem(line)->Succeeded()) << line;
    // The stage took ticks to drive between the holes, beyond one for each of them.
    EXPECT_GT(ticks, 2 * std::ssize(kHoles));
}

TEST_F(DirectRun, LeavesItsMoveRunningUnlessTheRunIsTurbo) {
    LineRunner runner{ws, RunPath::Direct};
    runner.position.m_nLine = 1;
    runner.position.m_nSubIndex = RUN_STRUCT::kWholeLine;
    ASSERT_TRUE(ws.engine.Run(runner.position));
    EXPECT_TRUE(ws.engine.IfWaitMove());
    EXPECT_GT(StageX(), 21.0_mm);
    ASSERT_TRUE(ws.engine.Run(runner.position));
    EXPECT_NEAR(StageX(), 13.0_mm, 1e-6);

    ws.Control().turboRun = true;
    runner.position.m_nLine = 2;
    ASSERT_TRUE(ws.engine.Run(runner.position));
    EXPECT_FALSE(ws.engine.IfWaitMove());
    EXPECT_NEAR(StageX(), 22.0_mm, 1e-6);
}

TEST_F(DirectRun, RestoresTheLightsAndAddsTheLoopsOffset) {
    ws.Stage().SetLightType(kLightQuadrant, 0);
    ws.engine.SetLight(kBottomLight, 55);
    ws.engine.SetLight(kFirstRingLight + 3, 80);
    ws.TeachToolAt(ToolType::Edge, {22.0_mm, 6.0_mm});  // A line, whose plane shares that word.
    ws.engine.SetLight(kBottomLight, 0);
    ws.engine.SetLight(kFirstRingLight + 3, 0);

    ws.Place(Plate({30.0_mm, 0}));
    LineRunner runner{ws, RunPath::Direct};
    runner.position.m_dOffset = {30.0_mm, 0, 0};
    ASSERT_TRUE(runner.RunLine(1));
    ExpectAt(ws, "Circle1", {43.0_mm, 7.0_mm});
    ASSERT_TRUE(runner.RunLine(3));
    EXPECT_EQ(ws.Stage().Lighting().bottom, 55);
    EXPECT_EQ(ws.Stage().GetLightQuad(3), 80);
}

// The camera sees the part only by the lights that the step puts back before its tool looks: a
// step taught under the back light measures the same after the lights were left off, and one
// that keeps all lights off finds nothing rather than a wrong circle.
TEST(StepLights, TheToolSeesThePartUnderTheLightsThatTheStepWasTaughtUnder) {
    Workstation ws{Plate()};
    ws.StandAt(13.0_mm, 7.0_mm);
    const double taughtGrey = MeanGrey(ws);
    ws.TeachToolAt(ToolType::Circle, {13.0_mm, 7.0_mm});
    const double taught = ws.Diameter("Circle1");
    ASSERT_NEAR(taught, 2.0_mm, 0.2 * ws.PixelSize());

    for (const int light : {kTopLight, kBottomLight, kAuxLight})
        ws.engine.SetLight(light, 0);
    ASSERT_LT(MeanGrey(ws), 3.0) << "every light off";
    ASSERT_TRUE(LineRunner(ws, RunPath::Direct).RunLine(0));
    EXPECT_EQ(ws.Stage().Lighting(), (SimLighting{.bottom = SimStage::kWorkingBackLight}));
    EXPECT_NEAR(MeanGrey(ws), taughtGrey, 1.0);
    EXPECT_NEAR(ws.Diameter("Circle1"), taught, 0.05 * ws.PixelSize());

    // Taught with every light off, as a program made without a light controller is.
    LitStep{*ws.engine.GetItem(0)}.SetLevel(kBottomLight, 0);
    EXPECT_FALSE(LineRunner(ws, RunPath::Direct).RunLine(0));
    EXPECT_FALSE(ws.engine.GetItem(0)->IsValid());
    EXPECT_LT(MeanGrey(ws), 3.0);
}

TEST(SectionRingLight, AToolStepKeepsEachSectionInAWordAndLightsItAgain) {
    // Eight sections, each set by one value: its level and 256 times its four rings' switches,
    // more than a light byte holds.
    Workstation ws{Plate(), {.stage = {.sectionRing = true}}};
    ws.Stage().SetLightType(kLightQuadrant, 0);
    const auto value = [](int section) {
        return 40 + 25 * section + 256 * ((3 * section + 1) & 0xF);
    };
    for (int section = 0; section < 8; ++section)
        ws.engine.SetLightQuad(section, value(section));
    ws.TeachToolAt(ToolType::Circle, {13.0_mm, 7.0_mm});
    const CItem& circle = *ws.engine.GetItem(0);
    const LitStep lit{circle};
    for (int section = 0; section < 8; ++section)
        EXPECT_EQ(lit.SegmentWord(section), value(section)) << section;
    // The light bytes that four quadrants would take stay as they were.
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        EXPECT_EQ(lit.Level(kFirstRingLight + quadrant), 0) << quadrant;

    for (int section = 0; section < 8; ++section)
        ws.engine.SetLightQuad(section, 0);
    ASSERT_TRUE(LineRunner(ws, RunPath::Direct).RunLine(0));
    for (int section = 0; section < 8; ++section)
        EXPECT_EQ(ws.Stage().GetLightQuad(section), value(section)) << section;
    // The camera sees each section by its level and how many of its rings are lit: 3, 6, 26, 22,
    // 41, 0, 37 and 42 percent.
    EXPECT_EQ(ws.Stage().Lighting().ring, 177 / 8);
}

TEST_F(DirectRun, WaitsForTheLampsOnlyWhenALevelChanged) {
    ws.engine.SetLightDelay(700);
    ws.engine.SetLight(kBottomLight, 55);
    ws.TeachToolAt(ToolType::Edge, {22.0_mm, 6.0_mm});
    ws.engine.SetLight(kBottomLight, 0);
    for (const bool changed : {true, false}) {
        const TimePoint start = Now();
        ASSERT_TRUE(LineRunner(ws, RunPath::Direct).RunLine(3));
        EXPECT_EQ(Since(start) >= 700ms, changed) << Since(start).count() << " ms";
    }
}

TEST_F(DirectRun, CanLeaveTheFirstToolToTheOperatorAndSkipCrosshairs) {
    const CItem crosshair = ws.TeachToolAt(ToolType::Crosshair, {8.0_mm, 3.0_mm});
    ws.Control().skipCrosshair = true;
    LineRunner runner{ws, RunPath::Direct};
    ws.Control().moveTool = false;
    ws.StandAt(22.2_mm, 3.0_mm);
    ASSERT_TRUE(runner.RunLine(0));
    EXPECT_NEAR(ws.Item("Point1").m_dPoint[0], 22.0_mm, 0.02 * ws.PixelSize());
    ASSERT_TRUE(runner.RunLine(3));
    EXPECT_EQ(ws.Item("Point2").m_dPoint, crosshair.m_dPoint);
    EXPECT_NEAR(StageX(), 22.2_mm, 1e-9);
}

TEST_F(DirectRun, RescalesAToolThatWasTaughtAtAnotherFieldOfView) {
    // The image is 640 by 480; the zoom reaches 1.25 times the field of view taught.
    struct Case {
        Point taught, run;
    };
    constexpr Case kCases[] = {
        {{421, 301}, {400, 288}},
        {{320, 301}, {320, 288}},  // on the middle column
        {{320, 240}, {320, 240}},  // in the middle, where tools are usually placed
    };
    ws.Control().correctMagnification = true;
    CTool& record = *ws.engine.GetTool(1);
    ToolStep step{ws.Item("Point1")};
    const double reached = step.FieldOfView();
    for (const Case& c : kCases) {
        record.SetPos(c.taught);
        record.SetSize(81, 41);
        step.SetFieldOfView(reached / 1.25);

        LineRunner runner{ws, RunPath::Direct};
        runner.position.m_bProcess = false;
        ASSERT_TRUE(runner.RunLine(0));
        EXPECT_EQ(record.GetPos(), c.run);
        EXPECT_EQ(record.m_wSizeX, 64) << c.taught.x << ", " << c.taught.y;
        EXPECT_EQ(record.m_wSizeY, 32);
        EXPECT_EQ(record.m_lOffsetX, c.run.x - 320);
        EXPECT_EQ(step.FieldOfView(), reached);
    }

    // A zoom that reads back its field of view a hair off does not shrink the tool run by run.
    step.SetFieldOfView(reached / (1.0 + 1e-9));
    LineRunner runner{ws, RunPath::Direct};
    runner.position.m_bProcess = false;
    ASSERT_TRUE(runner.RunLine(0));
    EXPECT_EQ(record.m_wSizeX, 64);
    EXPECT_EQ(record.m_wSizeY, 32);
}

TEST_F(DirectRun, ForgetsAPartAngleTooSmallToTurnItsTools) {
    for (const auto& [turn, kept] : {std::pair{0.00009, false}, std::pair{0.0002, true}}) {
        ws.engine.GetFrameStruct(0)->Create({0, 0, 0}, CDPoint{std::cos(turn), std::sin(turn), 0},
                                            FrameAxis::X, false);
        LineRunner runner{ws, RunPath::Direct};
        ws.engine.SetPartAngle(turn);
        runner.position.m_bProcess = false;
        ASSERT_TRUE(runner.RunLine(0));
        EXPECT_EQ(ws.engine.GetPartAngle(), kept ? turn : 0.0) << turn;
    }
}

TEST_F(DirectRun, AManualStageIsToldWhereToGo) {
    // The circle lies at 13 mm and 7 mm: 0.51181 in and 0.27559 in.
    const struct {
        LengthUnit unit;
        int digits;
        const char* prompt;
    } cases[] = {
        {LengthUnit::Millimetre, 3, "Move the stage to (13.000, 7.000, 0.000)"},
        {LengthUnit::Inch, 4, "Move the stage to (0.5118, 0.2756, 0.0000)"},
    };
    for (const auto& [unit, digits, prompt] : cases) {
        ws.Control().SetUnit(unit);
        ws.Control().displayDigits = digits;
        LineRunner runner{ws, RunPath::ManualStage};
        runner.position.m_nLine = 1;
        EXPECT_FALSE(ws.engine.Run(runner.position));
        EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Circle1");
        EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Picks), prompt);
    }
}

// The dead band is ten pixels: a step that close to its target measures where the stage stands;
// a step further away hands its move to the thread and measures when its line is run again.
TEST_F(DirectRun, OnTheMoveThreadAToolWithinTheDeadBandIsMeasuredAtOnce) {
    const double px = ws.PixelSize();
    ws.Place(Plate({0.05_mm, 0}));
    const CItem& circle = ws.Item("Circle1");
    for (const double off : {9.5 * px, 11 * px}) {
        const bool near = off < 10 * px;
        ws.StandAt(13.0_mm + off, 7.0_mm);
        LineRunner runner{ws, RunPath::MoveThread};
        ws.engine.UpdateFlyMoveThreadPos();
        ws.engine.SetRunStatus(RunStatus::Running);
        runner.position.m_nLine = 1;
        runner.position.m_nSubIndex = RUN_STRUCT::kWholeLine;
        ToolStep{ws.Item("Circle1")}.SetPosition({});
        ASSERT_TRUE(ws.engine.Run(runner.position)) << off / px;
        EXPECT_NEAR(circle.m_dPoint[0], near ? 13.05_mm : 0.0, 0.1 * px) << off / px;
        EXPECT_TRUE(ws.engine.IfInToolProcess());

        ASSERT_TRUE(runner.RunLine(1));
        EXPECT_NEAR(circle.m_dPoint[0], 13.05_mm, 0.1 * px) << off / px;
        EXPECT_NEAR(StageX(), near ? 13.0_mm + off : 13.0_mm, 1e-6) << off / px;
    }
}

TEST_F(DirectRun, TheFirstRepeatOnTheMoveThreadTeachesTheOthersWhereToGo) {
    ws.Control().pauseFirstTool = ws.Control().pauseFirstRepeat = true;
    ws.Place(Plate({3.0_mm, 0}));
    LineRunner runner{ws, RunPath::MoveThread};
    ws.engine.SetRepeatTotal(2);
    ASSERT_FALSE(runner.RunLine(0));
    runner.MoveStageTo(5.1_mm, 4.0_mm);
    ASSERT_TRUE(runner.RunLine(0));
    EXPECT_NEAR(ws.engine.GetTool(1)->m_pEdge.at(0).x, 5.0_mm, 0.02 * ws.PixelSize());

    ws.engine.SetRepeatCur(2);
    ws.Place(Plate({3.2_mm, 0}));
    runner.MoveStageTo(0, 0);
    ASSERT_TRUE(runner.RunLine(0));
    EXPECT_NEAR(ws.Item("Point1").m_dPoint[0], 5.2_mm, 0.02 * ws.PixelSize());
}

}  // namespace
}  // namespace kep
