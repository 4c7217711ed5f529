#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/devices/laser_area.h"
#include "engine/devices/laser_line.h"
#include "engine/devices/laser_measures.h"
#include "engine/devices/laser_settings.h"
#include "engine/devices/laser_steps.h"
#include "engine/steps/move_task.h"
#include "sim/sim_laser.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/workstation.h"

namespace kep {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

constexpr double kTop = 1.0_mm;
constexpr PartPoint kPad{6.0_mm, -3.0_mm};
constexpr double kPadHeight = 0.04_mm;
constexpr double kStep = 0.05_mm;
constexpr int kPoints = 80;
constexpr int kLines = 5;
constexpr double kLineSpacing = 0.5_mm;

/// A plate with a raised pad that covers the middle half of each scanned line.
Part Padded() {
    return Part{}
        .Plate({5_mm, -3_mm}, 40_mm, 30_mm)
        .AtHeight(kTop)
        .Plate(kPad, kPoints * kStep / 2, 30_mm)
        .AtHeight(kTop + kPadHeight);
}

WorkstationSpec WithLaser(SimLaserSpec spec) {
    return {.beforeStart = [spec](CEngine& engine) {
        auto* stage = dynamic_cast<SimStage*>(engine.Motion());
        auto* camera = dynamic_cast<CSimCamera*>(engine.Vision(CameraSlot::Live));
        engine.AssignLaser(std::make_unique<CSimLaser>(
            *stage, [camera] { return camera->GetPart(); }, spec));
    }};
}

class LaserSteps : public ::testing::Test {
protected:
    explicit LaserSteps(SimLaserSpec spec = {}) : ws{Padded(), WithLaser(spec)} {
        // Like the program's area scan: one line a row, each a line spacing further on.
        ws.engine.onAreaScan = [this](CFeature& handler, CItem& item, LASER_STRUCT& laser) {
            const auto origin = laser.start;
            for (int row = 0; row < static_cast<int>(item.m_dD); ++row) {
                laser.start = {origin[0], origin[1] + row * item.m_dC, origin[2]};
                // A scan leaves its speeds behind.
                ws.Stage().RestoreSpeed(kAllAxes);
                ws.Stage().WaitAbsPos(laser.start);
                if (!ws.engine.DoLineScan(handler, laser))
                    return false;
            }
            return areaScanSucceeds;
        };
        ws.engine.onSetup = [this](CItem& item) {
            if (item.m_wKind == StepKind::LaserLine) {
                item.m_dB = kPoints;
                item.m_dC = kStep;
            } else if (item.m_wKind == StepKind::MeasureCurve) {
                item.SetState(0, static_cast<int>(curveMode));
            } else if (item.m_wKind == StepKind::LaserArea) {
                item.m_dA = kStep;
                item.m_dB = kPoints;
                item.m_dC = kLineSpacing;
                item.m_dD = kLines;
                item.m_wGroup = 1;  // centred on its reference
            }
            return true;
        };
    }

    CItem& TeachPoint(PartPoint at) {
        CItem point;
        point.m_strName = ws.engine.AssignItemName(NameSlot::Point);
        point.m_wKind = StepKind::Point;
        point.Set(KindBit::Point);
        point.SetValid(true);
        point.m_dPoint = {at.x, at.y, 0.0, 0.0};
        point.m_pFeature = ws.engine.GetFeature(StepKind::Point);
        ws.engine.AddItem(point);
        return *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    }

    CItem* Teach(StepKind kind, const std::vector<std::string>& picks) {
        ws.engine.ClearNameArray();
        ws.engine.SetMode(WorkMode::Teach);
        ws.engine.Teach(kind);
        for (const std::string& name : picks)
            EXPECT_TRUE(ws.engine.AddActiveToTeach(name)) << name;
        const int before = ws.engine.GetTotal();
        const bool made = ws.engine.TeachDone();
        ws.engine.SetMode(WorkMode::Idle);
        return made && ws.engine.GetTotal() == before + 1
                   ? ws.engine.GetItem(ws.engine.GetTotal() - 1)
                   : nullptr;
    }

    void ExpectStageHandedBack() {
        EXPECT_FALSE(ws.engine.IfMoveThreadPaused());
        EXPECT_EQ(ws.Stage().MoveSpeed(kAxisX), ws.Stage().GetAxisConfig(kAxisX).speed);
        EXPECT_EQ(ws.Stage().MoveSpeed(kAxisY), ws.Stage().GetAxisConfig(kAxisY).speed);
        ws.engine.AddMoveThreadTask({.type = TaskType::Move, .position = {2_mm, -1_mm, 0, 0}});
        ASSERT_TRUE(WaitUntil([&] { return ws.engine.IfMoveThreadDone(); }, 10s));
        EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), 2_mm, 1e-4);
    }

    CSimLaser& Sensor() { return dynamic_cast<CSimLaser&>(*ws.engine.Laser()); }

    Workstation ws;
    bool areaScanSucceeds = true;
    CurveMode curveMode = CurveMode::Height;
};

TEST_F(LaserSteps, ACurveGivesTheHeightAndWidthOfThePadUnderALine) {
    const CItem& start = TeachPoint({kPad.x - 2_mm, kPad.y});
    CItem* line = Teach(StepKind::LaserLine, {start.m_strName});
    ASSERT_NE(line, nullptr);
    const std::string lineName = line->m_strName;
    CItem* height = Teach(StepKind::MeasureCurve, {lineName});
    ASSERT_NE(height, nullptr);
    EXPECT_NEAR(height->m_dData1, kPadHeight, 1e-6);
    EXPECT_EQ(height->m_arrResult.front().m_strTitle, "Height");
    curveMode = CurveMode::Width;
    CItem* width = Teach(StepKind::MeasureCurve, {lineName});
    ASSERT_NE(width, nullptr);
    EXPECT_NEAR(width->m_dData1, kPoints * kStep / 2, 1.5 * kStep);
}

TEST_F(LaserSteps, AMultiHeightListsEveryHeightOfOneLineLessTheOther) {
    // The pad covers entries 20 to 59 of the first line, 60 to 79 of the second. Two heights
    // a line: the first entry's, and the highest of entries 30 to 49. The lines hold points, whose
    // z is in inches already, from a laser that reads in millimetres.
    ws.engine.GetControl().scanDataFormat = 1;
    const CItem& onPad = TeachPoint({kPad.x - 2_mm, kPad.y});
    const CItem& beforePad = TeachPoint({kPad.x - 4_mm, kPad.y + 1_mm});
    CItem* first = Teach(StepKind::LaserLine, {onPad.m_strName});
    ASSERT_NE(first, nullptr);
    const std::string firstName = first->m_strName;
    CItem* second = Teach(StepKind::LaserLine, {beforePad.m_strName});
    ASSERT_NE(second, nullptr);
    curveMode = CurveMode::MultiHeight;
    CItem* curve = Teach(StepKind::MeasureCurve, {firstName, second->m_strName});
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetState(0), static_cast<int>(CurveMode::MultiHeight));

    curve->m_wLight1[0] = 1;
    curve->SetLight(2, 1);
    CFeature& handler = *curve->m_pFeature;
    ws.engine.ClearResults();
    RUN_STRUCT run;
    ASSERT_TRUE(handler.Run(*curve, run));
    ASSERT_EQ(ws.engine.GetResultTotal(), 2);
    EXPECT_NEAR(ws.engine.GetResult(0)->m_dActual, 0.0, 1e-6);
    EXPECT_NEAR(ws.engine.GetResult(1)->m_dActual, kPadHeight, 1e-6);
    EXPECT_EQ(ws.engine.GetResult(1)->m_strName, curve->m_strName);
}

/// Point entries one inch apart along X, each of the given height in inches.
CLaserLine PointLine(const std::vector<double>& heights) {
    CLaserLine line;
    line.Create(static_cast<int>(heights.size()), LaserData::Points);
    line.SetSpacing(1.0);
    for (std::size_t i = 0; i < heights.size(); ++i)
        line.Add(static_cast<double>(i + 1), 0.0, heights[i], heights[i]);
    return line;
}

TEST_F(LaserSteps, ACurveOnHandMadeLinesGivesItsStraightnessAndItsHeights) {
    ws.engine.GetControl().scanDataFormat = 1;
    const CItem& start = TeachPoint({kPad.x - 2_mm, kPad.y});
    const std::string first = Teach(StepKind::LaserLine, {start.m_strName})->m_strName;
    const std::string second = Teach(StepKind::LaserLine, {start.m_strName})->m_strName;
    const auto lineOf = [&](const std::string& name) {
        return ws.engine.GetLaserLine(LaserScanStep{*ws.engine.GetItem(name)}.LaserLine());
    };
    ASSERT_NE(lineOf(first), lineOf(second));

    // Twenty heights, the middle two 0.002 in up: the line fitted through them lies level at
    // their mean, 0.0002, so the raised ones stand 0.0018 from it and the others 0.0002.
    std::vector<double> level(20, 0.0);
    level[9] = level[10] = 0.002;
    *lineOf(first) = PointLine(level);
    curveMode = CurveMode::Straightness;
    CItem* straightness = Teach(StepKind::MeasureCurve, {first});
    ASSERT_NE(straightness, nullptr);
    EXPECT_NEAR(straightness->m_dData1, 0.0018, 1e-12);
    EXPECT_EQ(straightness->m_arrResult.front().m_strTitle, "Straightness");

    // Three heights of twelve entries: windows of 4 entries and a reach of 1. The first is the
    // first entry above -10000 among the first 6 (entry 1 of the first line, 0 of the second);
    // then the highest of the two entries 3 and 7 entries on: 4 and 5, 8 and 9 of the first
    // line, 3 and 4, 7 and 8 of the second.
    *lineOf(first) = PointLine({-20000, 0.5, 9, 9, 0.1, 0.3, 9, 9, 0.7, 0.2, 9, 9});
    *lineOf(second) = PointLine({0.05, 9, 9, -3, 0.01, 9, 9, -3, 0.06, 9, 9, 9});
    curveMode = CurveMode::MultiHeight;
    CItem* heights = Teach(StepKind::MeasureCurve, {first, second});
    ASSERT_NE(heights, nullptr);
    heights->m_wLight1[0] = 2;
    heights->SetLight(2, 1);
    auto& handler = static_cast<CCurveMeasureFeature&>(*heights->m_pFeature);
    RUN_STRUCT run;
    const auto listed = [&] {
        ws.engine.ClearResults();
        EXPECT_TRUE(handler.Run(*heights, run));
        std::vector<double> actual;
        for (int i = 0; i < ws.engine.GetResultTotal(); ++i)
            actual.push_back(ws.engine.GetResult(i)->m_dActual);
        return actual;
    };
    EXPECT_THAT(listed(), ElementsAre(DoubleNear(0.45, 1e-12), DoubleNear(0.29, 1e-12),
                                      DoubleNear(0.64, 1e-12)));
    heights->m_arrName.pop_back();
    EXPECT_THAT(listed(), ElementsAre(DoubleNear(0.5, 1e-12), DoubleNear(0.3, 1e-12),
                                      DoubleNear(0.7, 1e-12)));

    // Nothing above -10000 near the start, a count word of 0: one height, and that -10000.
    *lineOf(first) = PointLine(std::vector<double>(12, -10000.0));
    heights->m_wLight1[0] = 0;
    EXPECT_THAT(listed(), ElementsAre(-10000.0));
}

TEST_F(LaserSteps, LaserPointsAreHeightsAboveTheFirst) {
    ws.engine.GetLaser().zDataType = 1;
    const CItem& low = TeachPoint({kPad.x - 1.5_mm, kPad.y});
    const CItem& high = TeachPoint(kPad);
    CItem* first = Teach(StepKind::LaserPoint, {low.m_strName});
    CItem* second = Teach(StepKind::LaserPoint, {high.m_strName});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // As a run begins: the first Laser Point of the program gives the reference.
    LASER_STRUCT& laser = ws.engine.GetLaser();
    laser.firstPointName = first->m_strName;
    laser.referenceTaken = false;
    CFeature& handler = *ws.engine.GetFeature(StepKind::LaserPoint);
    RUN_STRUCT run;
    ASSERT_TRUE(handler.Run(*first, run));
    ASSERT_TRUE(handler.Run(*second, run));
    EXPECT_TRUE(laser.referenceTaken);
    EXPECT_NEAR(first->m_dPoint[2], 0.0, 1e-9);
    EXPECT_NEAR(second->m_dPoint[2], kPadHeight, 1e-6);
    EXPECT_NEAR(second->m_dPoint[0], kPad.x, 1e-4);
    EXPECT_TRUE(second->IsValid());

    // A reading that cannot be taken leaves the step marked as unread, and the stage free.
    ws.engine.StartMoveThread(2);
    second->m_arrName = {"Gone"};
    EXPECT_FALSE(handler.Run(*second, run));
    EXPECT_FALSE(second->IsValid());
    ExpectStageHandedBack();
    ws.engine.StopMoveThread();
}

TEST_F(LaserSteps, ALaserSettingHandsTheRestOfTheRunItsTaughtSettings) {
    LASER_STRUCT& laser = ws.engine.GetLaser();
    laser.pointType = 3;
    laser.averageCount = 4;
    CLaser& device = *ws.engine.Laser();
    device.Set(LaserInteger::Power, 7);
    device.Set(LaserInteger::Frequency, 9);
    CItem* item = Teach(StepKind::LaserSetting, {});
    ASSERT_NE(item, nullptr);
    LaserSettingStep step{*item};
    EXPECT_EQ(step.PointType(), 1);
    EXPECT_EQ(step.SpeedMode(), 0);
    EXPECT_EQ(step.Average(), 4);
    EXPECT_EQ(step.Power(), 7);
    EXPECT_EQ(step.Frequency(), 9);
    for (const int axis : {kAxisX, kAxisY, kAxisZ})
        EXPECT_EQ(item->m_dPoint[static_cast<std::size_t>(axis)],
                  ws.Stage().GetAxisConfig(axis).speed);

    // Later in the run, other settings are in force.
    laser.pointType = 0;
    laser.averageCount = 1;
    device.Set(LaserInteger::Power, 1);
    device.Set(LaserInteger::Frequency, 2);
    laser.scanSpeedX = 0.5;
    laser.scanSpeedY = 0.25;
    laser.scanSpeedZ = 0.125;
    CFeature& handler = *ws.engine.GetFeature(StepKind::LaserSetting);
    RUN_STRUCT run;
    step.SetSpeedMode(1);
    ASSERT_TRUE(handler.Run(*item, run));
    EXPECT_EQ(laser.pointType, 1);
    EXPECT_EQ(laser.averageCount, 4);
    EXPECT_EQ(device.Get(LaserInteger::Power), 7);
    EXPECT_EQ(device.Get(LaserInteger::Frequency), 9);
    EXPECT_EQ(ws.Stage().MoveSpeed(kAxisX), 0.5);
    EXPECT_EQ(ws.Stage().MoveSpeed(kAxisY), 0.25);
    EXPECT_EQ(ws.Stage().MoveSpeed(kAxisZ), 0.125);

    step.SetSpeedMode(0);
    ASSERT_TRUE(handler.Run(*item, run));
    for (const int axis : {kAxisX, kAxisY, kAxisZ})
        EXPECT_EQ(ws.Stage().MoveSpeed(axis), ws.Stage().GetAxisConfig(axis).speed) << axis;

    // Only an extra Z offset below a tenth of an inch is applied; a larger one clears it.
    for (const auto& [given, applied] :
         {std::pair{0.05, 0.05}, {-0.05, -0.05}, {0.1, 0.0}, {0.2, 0.0}}) {
        step.SetExtraOffsetZ(given);
        ASSERT_TRUE(handler.Run(*item, run));
        EXPECT_EQ(laser.extraOffsetZ, applied) << given;
    }
}

TEST_F(LaserSteps, ALaserSettingMovesTheSpotOverItsReferenceAndWaitsItsDelay) {
    LASER_STRUCT& laser = ws.engine.GetLaser();
    const CItem& pad = TeachPoint(kPad);
    CItem* item = Teach(StepKind::LaserSetting, {pad.m_strName});
    ASSERT_NE(item, nullptr);
    LaserSettingStep step{*item};
    laser.offsetX = 1_mm;
    laser.offsetY = -2_mm;
    laser.offsetZ = 0.5_mm;
    laser.extraOffsetZ = 0.1_mm;
    CFeature& handler = *ws.engine.GetFeature(StepKind::LaserSetting);
    RUN_STRUCT run;
    for (const int useOffset : {0, 1}) {
        std::array<Milliseconds, 2> took{};
        for (const int delay : {0, 300}) {
            SCOPED_TRACE(testing::Message() << "offset " << useOffset << ", delay " << delay);
            laser.useOffset = static_cast<std::uint16_t>(useOffset);
            laser.extraOffsetZ = 0.1_mm;  // of the run so far; the step then applies its own, 0
            step.SetDelay(static_cast<std::uint16_t>(delay));
            ASSERT_TRUE(ws.Stage().WaitAbsPos(std::array{kPad.x, kPad.y, 0.0}));
            const TimePoint began = Now();
            ASSERT_TRUE(handler.Run(*item, run));
            took[delay == 0 ? 0 : 1] = Since(began);
            // Over the pad, the spot's offsets added when they are in use, the extra Z offset with
            // them.
            EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), kPad.x + useOffset * 1_mm, 1e-6);
            EXPECT_NEAR(*ws.Stage().FlyPos(kAxisY), kPad.y - useOffset * 2_mm, 1e-6);
            EXPECT_NEAR(*ws.Stage().FlyPos(kAxisZ), useOffset * 0.6_mm, 1e-6);
            EXPECT_EQ(laser.extraOffsetZ, 0.0);
        }
        // The same move, then the delay.
        EXPECT_GE(took[1] - took[0], 300ms);
        EXPECT_LT(took[1] - took[0], 350ms);
    }
}

TEST_F(LaserSteps, ALaserSettingWaitsAQuarterSecondOnlyWhenItPausesTheMoveThread) {
    const CItem& pad = TeachPoint(kPad);
    CItem* item = Teach(StepKind::LaserSetting, {pad.m_strName});
    ASSERT_NE(item, nullptr);
    LaserSettingStep{*item}.SetDelay(0);
    CFeature& handler = *ws.engine.GetFeature(StepKind::LaserSetting);
    // Already over the pad, so that the step has nothing to move.
    ASSERT_TRUE(ws.Stage().WaitAbsPos(std::array{kPad.x, kPad.y, 0.0}));
    const auto took = [&] {
        RUN_STRUCT run;
        const TimePoint began = Now();
        EXPECT_TRUE(handler.Run(*item, run));
        return Since(began);
    };
    EXPECT_LT(took(), 50ms);
    ws.engine.StartMoveThread(2);
    const Milliseconds paused = took();
    EXPECT_GE(paused, 250ms);
    EXPECT_LT(paused, 300ms);
    EXPECT_FALSE(ws.engine.IfMoveThreadPaused());
    ws.engine.StopMoveThread();
}

TEST_F(LaserSteps, ALaserPointWithNothingInRangeGivesNoHeight) {
    // Beyond the plate's edge the beam finds no surface, and the sensor says so.
    const CItem& beyond = TeachPoint({30_mm, kPad.y});
    CItem* point = Teach(StepKind::LaserPoint, {beyond.m_strName});
    ASSERT_NE(point, nullptr);
    ws.engine.StartMoveThread(2);
    for (const int type : {0, 1}) {
        ws.engine.GetLaser().pointType = type;
        point->m_dPoint = {1.0, 2.0, 3.0, 0.0};
        RUN_STRUCT run;
        EXPECT_FALSE(point->m_pFeature->Run(*point, run)) << type;
        EXPECT_FALSE(point->IsValid()) << type;
        EXPECT_EQ(point->m_dPoint[2], 3.0) << type;
    }
    ExpectStageHandedBack();
    ws.engine.StopMoveThread();
}

TEST_F(LaserSteps, TheSimulatedSensorKeepsItsReadsOnlyWhenAskedTo) {
    // The program's own simulated machine reads its laser for hours; it must not pile them up.
    for (int i = 0; i < 100; ++i)
        Sensor().Read(1);
    EXPECT_TRUE(Sensor().RestAtEachRead().empty());
    Sensor().RecordReads();
    Sensor().Read(1);
    Sensor().Read(1);
    EXPECT_EQ(Sensor().RestAtEachRead().size(), 2u);
    Sensor().RecordReads();
    EXPECT_TRUE(Sensor().RestAtEachRead().empty());
}

TEST_F(LaserSteps, ASteadyLaserCostsALaserPointOneExtraReading) {
    const CItem& pad = TeachPoint(kPad);
    CItem* point = Teach(StepKind::LaserPoint, {pad.m_strName});
    ASSERT_NE(point, nullptr);
    ws.engine.GetLaser().delay = 0;
    Sensor().RecordReads();
    RUN_STRUCT run;
    ASSERT_TRUE(point->m_pFeature->Run(*point, run));
    // Two readings that agree, then the height itself: whether the sensor sees a surface, and the
    // averaged reading.
    EXPECT_EQ(Sensor().RestAtEachRead().size(), 2u + 2u);
    EXPECT_NEAR(point->m_dPoint[2], kTop + kPadHeight, 1e-9);
}

/// Gives its averaged readings from a script, then reads the part.
class ScriptedLaser : public CSimLaser {
public:
    using CSimLaser::CSimLaser;
    double Read(int samples) override {
        return next < script.size() ? script[next++] : CSimLaser::Read(samples);
    }

    std::vector<double> script;
    std::size_t next = 0;
};

TEST_F(LaserSteps, AFivePointLaserPointTakesTheMiddleOfItsFiveReadings) {
    const CItem& pad = TeachPoint(kPad);
    CItem* point = Teach(StepKind::LaserPoint, {pad.m_strName});
    ASSERT_NE(point, nullptr);
    auto sensor =
        std::make_unique<ScriptedLaser>(ws.Stage(), [this] { return ws.Camera().GetPart(); });
    // Two that agree to settle, then the centre, 0.0002 to the left and right, below and above.
    sensor->script = {3.0, 3.0, 5.0, 1.0, 3.0, 2.0, 4.0};
    ScriptedLaser& scripted = *sensor;
    ws.engine.AssignLaser(std::move(sensor));
    LASER_STRUCT& laser = ws.engine.GetLaser();
    laser.pointType = 1;
    laser.delay = 0;
    RUN_STRUCT run;
    ASSERT_TRUE(point->m_pFeature->Run(*point, run));
    EXPECT_EQ(scripted.next, scripted.script.size());
    EXPECT_NEAR(point->m_dData, 3.0 / 25.4, 1e-12);
    // At the mean of the five places, the centre; the height is the stage's plus the reading.
    EXPECT_NEAR(point->m_dPoint[0], kPad.x, 1e-6);
    EXPECT_NEAR(point->m_dPoint[1], kPad.y, 1e-6);
    EXPECT_NEAR(point->m_dPoint[2], *ws.Stage().FlyPos(kAxisZ) + 3.0 / 25.4, 1e-9);
}

/// A head that rings after a move: its readings swing to either side of the true one, by 0.1 mm as
/// the stage comes to rest, dying away by a factor e every 300 ms. Two readings 10 ms apart agree
/// within 2e-05 in only after about 1.8 s at rest.
class ARingingLaser : public LaserSteps {
protected:
    ARingingLaser() : LaserSteps{{.ringing = 0.1, .ringDecay = std::chrono::milliseconds{300}}} {}
};

TEST_F(ARingingLaser, SettlesALaserPointLongerAfterAZMoveOrAPause) {
    LASER_STRUCT& laser = ws.engine.GetLaser();
    const CItem& pad = TeachPoint(kPad);
    CItem* point = Teach(StepKind::LaserPoint, {pad.m_strName});
    ASSERT_NE(point, nullptr);
    laser.delay = 0;
    struct Case {
        const char* what;
        double z;  ///< The stage's, before the step; it measures at Z 0.
        std::optional<Milliseconds> sinceLastPoint;
        bool movesZ;
        int tries;
    };
    const Case cases[] = {
        {"Z 0.003 off", 0.003, 0ms, true, 20},
        {"Z 0.001 off", 0.001, 0ms, false, 5},
        {"Z 0.001 off, 11 s after the last point", 0.001, 11000ms, false, 20},
        {"Z 0.001 off, the first point", 0.001, std::nullopt, false, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ws.Stage().WaitAbsPos(std::array{kPad.x - 2_mm, kPad.y, c.z}));
        laser.referenceTaken = false;
        laser.pointMovesZ = true;
        laser.lastPointEnded.reset();
        if (c.sinceLastPoint)
            laser.lastPointEnded = Now() - *c.sinceLastPoint;
        Sensor().RecordReads();
        RUN_STRUCT run;
        ASSERT_TRUE(point->m_pFeature->Run(*point, run));
        EXPECT_NEAR(*ws.Stage().FlyPos(kAxisZ), c.movesZ ? 0.0 : c.z, 1e-6);
        const std::vector<double> rests = Sensor().RestAtEachRead();
        // The first reading, then each try; then the height itself (whether the sensor sees a
        // surface, and the averaged reading). The ringing never settles within 20 tries.
        EXPECT_EQ(rests.size(), static_cast<std::size_t>(1 + c.tries + 2));
        ASSERT_FALSE(rests.empty());
        if (c.movesZ) {
            EXPECT_GE(rests.front(), 500.0);
            // Taken 0.7 s or more after the stage came to rest, the swing is 0.01 mm or less;
            // without the wait it would be five times that.
            EXPECT_NEAR(point->m_dPoint[2], kTop + kPadHeight, 0.015_mm);
        } else {
            EXPECT_LT(rests.front(), 500.0);
        }
    }
}

TEST_F(LaserSteps, ALineFromTheStageScansAlongXAndComesBack) {
    ws.StandAt(kPad.x - 2_mm, kPad.y, 0);
    ws.engine.SetMode(WorkMode::Teach);
    ws.engine.Teach(StepKind::LaserLine);
    ws.engine.SetMode(WorkMode::Idle);
    // A line needs a picked point; without one the step is refused.
    EXPECT_FALSE(ws.engine.CanFinishTeach());

    const CItem& start = TeachPoint({kPad.x - 2_mm, kPad.y});
    CItem* line = Teach(StepKind::LaserLine, {start.m_strName});
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsValid());
    EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), kPad.x - 2_mm, 1e-4);
    const CLaserLine& scanned = *ws.engine.GetLaserLine(line->m_wLight[0]);
    EXPECT_GE(scanned.GetSize(), kPoints - 2);
    double range = 0;
    ASSERT_TRUE(scanned.Measure(LaserMeasure::PeakToValley, nullptr, range));
    EXPECT_NEAR(range, kPadHeight, 1e-6);
    EXPECT_NEAR(line->m_dPoint[1], kPad.y, 1e-6);
}

TEST_F(LaserSteps, AScanFromAPointSaysSoOnTheImage) {
    ToolScreen screen{ws};
    // Where "LASER SCANNING" stands, its corner at (200, 350).
    const Point words{255, 357};
    const CItem& start = TeachPoint({kPad.x - 2_mm, kPad.y});
    EXPECT_FALSE(screen.IsMarked(words, 6));
    ASSERT_NE(Teach(StepKind::LaserLine, {start.m_strName}), nullptr);
    EXPECT_TRUE(screen.IsMarked(words, 6));
    EXPECT_FALSE(screen.IsMarked({255, 340}, 3));
    EXPECT_FALSE(screen.IsMarked({180, 357}, 3));
}

TEST_F(LaserSteps, ALineWhoseReferenceIsGoneFailsWithoutMoving) {
    const CItem& start = TeachPoint({kPad.x - 2_mm, kPad.y});
    CItem* line = Teach(StepKind::LaserLine, {start.m_strName});
    ASSERT_NE(line, nullptr);
    const std::string name = line->m_strName;
    ws.engine.StartMoveThread(2);
    line->m_arrName = {"Gone"};
    ws.StandAt(1_mm, 1_mm, 0);
    RUN_STRUCT run;
    EXPECT_FALSE(ws.engine.GetFeature(StepKind::LaserLine)->Run(*line, run));
    EXPECT_FALSE(line->IsValid());
    EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), 1_mm, 1e-9);
    ExpectStageHandedBack();
    ws.engine.StopMoveThread();
}

TEST_F(LaserSteps, ALineBetweenTwoPointsRunsFromTheFirstAtTheirSpacing) {
    // 8 mm apart, 3 along X to 4 along Y: 80 points 0.1 mm apart, whatever the set-up spacing.
    const CItem& from = TeachPoint({kPad.x - 2.4_mm, kPad.y - 3.2_mm});
    const CItem& to = TeachPoint({kPad.x + 2.4_mm, kPad.y + 3.2_mm});
    LASER_STRUCT& laser = ws.engine.GetLaser();
    laser.offsetX = 1_mm;
    laser.offsetY = 2_mm;
    CItem* line = Teach(StepKind::LaserLine, {from.m_strName, to.m_strName});
    ASSERT_NE(line, nullptr);
    const CLaserLine& scanned = *ws.engine.GetLaserLine(LaserScanStep{*line}.LaserLine());
    EXPECT_NEAR(scanned.GetSpacing(), 0.1_mm, 1e-12);
    EXPECT_NEAR(laser.stepX, 0.06_mm, 1e-12);
    EXPECT_NEAR(laser.stepY, 0.08_mm, 1e-12);
    EXPECT_NEAR(laser.angle, std::atan2(4.0, 3.0), 1e-12);

    // Without the offset switch the offsets cancel; with it the spot starts off the point. A
    // centred line between two points is not centred.
    line->m_wGroup = 1;
    RUN_STRUCT run;
    for (const bool useOffset : {false, true}) {
        laser.useOffset = useOffset ? 1 : 0;
        ASSERT_TRUE(line->m_pFeature->Run(*line, run)) << useOffset;
        const double shift = useOffset ? 1.0 : 0.0;
        EXPECT_NEAR(laser.start[0], from.m_dPoint[0] + shift * 1_mm, 1e-12) << useOffset;
        EXPECT_NEAR(laser.start[1], from.m_dPoint[1] + shift * 2_mm, 1e-12) << useOffset;
    }
}

TEST_F(LaserSteps, AnAreaGivesTheFlatnessOfAPaddedPlate) {
    const CItem& centre = TeachPoint(kPad);
    CItem* area = Teach(StepKind::LaserArea, {centre.m_strName});
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->IsValid());
    EXPECT_EQ(area->m_wLight[1] - area->m_wLight[0], kLines);
    // Centred: the grid starts half its width to the left and half its height below the point.
    const CLaserArea& grid = ws.engine.GetLaserArea();
    EXPECT_NEAR(grid.GetOrigin()[0], kPad.x - kPoints * kStep / 2, 1e-12);
    EXPECT_NEAR(grid.GetOrigin()[1], kPad.y - kLines * kLineSpacing / 2, 1e-12);
    EXPECT_EQ(grid.GetGridX(), kStep);
    EXPECT_EQ(grid.GetGridY(), kLineSpacing);
    CItem* profile = Teach(StepKind::MeasureProfile, {area->m_strName});
    ASSERT_NE(profile, nullptr);
    // Half the points on the pad: the plane lies half way up, and every point half the pad from it.
    EXPECT_NEAR(profile->m_dData1, kPadHeight / 2, 0.05 * kPadHeight);
}

TEST_F(LaserSteps, AProfileOnAHandMadeAreaGivesItsFlatnessAndCoPlanarity) {
    const CItem& centre = TeachPoint(kPad);
    CItem* area = Teach(StepKind::LaserArea, {centre.m_strName});
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(ws.engine.GetLaserLineTotal(), kLines);
    // Four entries a line, 1 in apart, at a height of 0.5 in; on the first four lines they stand
    // 0.003 above and below it by turns, so the fitted plane is level at 0.5. The flatness is the
    // farthest point's distance from it, 0.003; the co-planarity the spread, 0.006.
    constexpr double kApart = 0.003;
    for (int b = 0; b < kLines; ++b) {
        CLaserLine line;
        line.Create(4, LaserData::Points);
        for (int k = 0; k < 4; ++k) {
            const double off = b == kLines - 1 ? 0.0 : (k + b) % 2 == 0 ? kApart : -kApart;
            line.Add(k, b, 0.5 + off, 0.5 + off);
        }
        *ws.engine.GetLaserLine(b) = std::move(line);
    }
    CItem* profile = Teach(StepKind::MeasureProfile, {area->m_strName});
    ASSERT_NE(profile, nullptr);
    EXPECT_NEAR(profile->m_dData1, kApart, 1e-12);
    EXPECT_EQ(profile->m_arrResult.front().m_strTitle, "Flatness");

    CFeature& handler = *profile->m_pFeature;
    RUN_STRUCT run;
    for (const auto& [mode, title] : {std::pair{1, "Co-Plane"}, std::pair{2, "Height"}}) {
        profile->SetState(0, mode);
        ASSERT_TRUE(handler.Run(*profile, run)) << mode;
        EXPECT_NEAR(profile->m_dData1, 2 * kApart, 1e-12) << mode;
        EXPECT_EQ(profile->m_arrResult.front().m_strTitle, title);
    }
}

TEST_F(LaserSteps, AProfileOfAnAreaOfValueEntriesHasTooFewPointsInEveryMode) {
    const CItem& centre = TeachPoint(kPad);
    CItem* area = Teach(StepKind::LaserArea, {centre.m_strName});
    ASSERT_NE(area, nullptr);
    CItem* profile = Teach(StepKind::MeasureProfile, {area->m_strName});
    ASSERT_NE(profile, nullptr);
    // Lines of bare values, each with a dip 0.2 deep that a depth or width would find.
    for (int b = 0; b < kLines; ++b) {
        CLaserLine line;
        line.Create(40, LaserData::Values);
        line.SetUnit(1);
        line.SetSpacing(0.1 / 25.4);
        for (int i = 0; i < 40; ++i)
            line.Add(i >= 15 && i < 25 ? -0.2F : 0.0F);
        line.SetLimits(1e9, -1e9);
        *ws.engine.GetLaserLine(b) = std::move(line);
    }
    for (int mode = 0; mode <= 4; ++mode) {
        profile->SetState(0, mode);
        EXPECT_FALSE(profile->m_pFeature->Calculation(*profile, true)) << mode;
        EXPECT_THAT(ws.desktop.TakeMessages(),
                    ElementsAre(GetTextEntry(EngineText::TooFewLinePoints)))
            << mode;
    }
}

TEST_F(LaserSteps, AnAreaOfTooFewPointsForAPlaneFailsAndSaysSo) {
    const CItem& centre = TeachPoint(kPad);
    CItem* area = Teach(StepKind::LaserArea, {centre.m_strName});
    ASSERT_NE(area, nullptr);
    ws.desktop.TakeMessages();
    LaserScanStep{*area}.SetLines(0);
    RUN_STRUCT run;
    EXPECT_FALSE(area->m_pFeature->Run(*area, run));
    EXPECT_FALSE(area->IsValid());
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to fit the plane!"));
}

// Over an opening the beam finds nothing to read: that place has no height, neither the plate's
// nor the last one read.
TEST_F(LaserSteps, ALineAcrossAHoleHasNoPointsOverTheHole) {
    constexpr double kHole = 2.0_mm;
    ws.Place(Part{}.Plate({5_mm, -3_mm}, 40_mm, 30_mm).AtHeight(kTop).Hole(kPad, kHole));
    const CItem& start = TeachPoint({kPad.x - 2_mm, kPad.y});
    CItem* line = Teach(StepKind::LaserLine, {start.m_strName});
    ASSERT_NE(line, nullptr);
    const CLaserLine& scanned = *ws.engine.GetLaserLine(LaserScanStep{*line}.LaserLine());
    // Half of the 4 mm line lies over the hole.
    EXPECT_GE(scanned.GetSize(), kPoints / 2 - 3);
    EXPECT_LE(scanned.GetSize(), kPoints / 2 + 3);
    for (int i = 0; i < scanned.GetSize(); ++i) {
        const CPointObj4& point = *scanned.GetAt(i);
        EXPECT_GE(std::abs(point.x - kPad.x), kHole / 2 - kStep) << i;
        EXPECT_NEAR(point.z, kTop, 1e-9) << i;
    }
}

// Taught on the plate, run on a part with a hole where the line lies: kept as points or as bare
// values, the line holds no reading.
TEST_F(LaserSteps, ALineWhollyOverAHoleFailsAndSaysSo) {
    for (const int format : {1, 0}) {
        SCOPED_TRACE(format);
        ws.engine.GetControl().scanDataFormat = format;
        ws.Place(Padded());
        const CItem& start = TeachPoint({kPad.x - 2_mm, kPad.y});
        CItem* line = Teach(StepKind::LaserLine, {start.m_strName});
        ASSERT_NE(line, nullptr);
        ws.desktop.TakeMessages();
        ws.Place(Part{}.Plate({5_mm, -3_mm}, 40_mm, 30_mm).AtHeight(kTop).Hole(kPad, 8_mm));
        RUN_STRUCT run;
        EXPECT_FALSE(line->m_pFeature->Run(*line, run));
        EXPECT_FALSE(line->IsValid());
        EXPECT_THAT(ws.desktop.TakeMessages(),
                    ElementsAre(GetTextEntry(EngineText::TooFewLinePoints)));
    }
}

TEST_F(LaserSteps, AnAreaOverAHoleIsNoPlaneAndSaysSo) {
    ws.Place(Part{}.Plate({5_mm, -3_mm}, 40_mm, 30_mm).AtHeight(kTop).Hole(kPad, 8_mm));
    const CItem& centre = TeachPoint(kPad);
    ws.desktop.TakeMessages();
    ws.engine.ClearNameArray();
    ws.engine.SetMode(WorkMode::Teach);
    ws.engine.Teach(StepKind::LaserArea);
    ASSERT_TRUE(ws.engine.AddActiveToTeach(centre.m_strName));
    ws.engine.TeachDone();
    ws.engine.SetMode(WorkMode::Idle);
    // Either the step is refused, or it stands in the program as one that failed.
    for (int i = 0; i < ws.engine.GetTotal(); ++i) {
        const CItem& step = *ws.engine.GetItem(i);
        EXPECT_TRUE(step.m_wKind != StepKind::LaserArea || !step.IsValid()) << step.m_strName;
    }
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Fail to fit the plane!"));
    ASSERT_GE(ws.engine.GetLaserLineTotal(), kLines);
    for (int b = 0; b < kLines; ++b)
        EXPECT_EQ(ws.engine.GetLaserLine(b)->GetSize(), 0) << b;
}

TEST_F(LaserSteps, AFailedAreaScanHandsTheStageBack) {
    const CItem& centre = TeachPoint(kPad);
    CItem* area = Teach(StepKind::LaserArea, {centre.m_strName});
    ASSERT_NE(area, nullptr);
    ws.engine.StartMoveThread(2);
    RUN_STRUCT run;

    areaScanSucceeds = false;
    EXPECT_FALSE(ws.engine.GetFeature(StepKind::LaserArea)->Run(*area, run));
    EXPECT_FALSE(area->IsValid());
    ExpectStageHandedBack();

    // Four ways round needs a reference.
    area->m_wGroup = 2;
    area->m_arrName.clear();
    EXPECT_FALSE(ws.engine.GetFeature(StepKind::LaserArea)->Run(*area, run));
    ExpectStageHandedBack();
    ws.engine.StopMoveThread();
}

// The point a scan starts from, and where it ends, come from the program: a scan that would take
// the stage beyond its travel is not begun, and the operator is told.
TEST_F(LaserSteps, AScanOrPointBeyondTheTravelFailsWithoutMoving) {
    struct Case {
        StepKind kind;
        double pointX;   ///< where the step's reference point is found
        double spacing;  ///< of a Laser Line's points, or of a Laser Area's lines
    };
    for (const Case& beyond :
         {Case{StepKind::LaserLine, 1e308, kStep}, Case{StepKind::LaserLine, kPad.x, 1e6},
          Case{StepKind::LaserArea, 1e308, kLineSpacing}, Case{StepKind::LaserArea, kPad.x, 1e6},
          Case{StepKind::LaserPoint, 1e308, kStep}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(beyond.kind) << " " << beyond.pointX
                                        << " " << beyond.spacing);
        const std::string referenceName = TeachPoint(kPad).m_strName;
        CItem* step = Teach(beyond.kind, {referenceName});
        ASSERT_NE(step, nullptr);
        ws.desktop.TakeMessages();
        ws.Item(referenceName).m_dPoint[0] = beyond.pointX;
        if (beyond.kind != StepKind::LaserPoint)
            step->m_dC = beyond.spacing;
        ws.StandAt(1_mm, 1_mm, 0);
        ws.engine.StartMoveThread(2);

        RUN_STRUCT run;
        EXPECT_FALSE(step->m_pFeature->Run(*step, run));
        EXPECT_FALSE(step->IsValid());
        EXPECT_NEAR(*ws.Stage().FlyPos(kAxisX), 1_mm, 1e-9);
        EXPECT_NEAR(*ws.Stage().FlyPos(kAxisY), 1_mm, 1e-9);
        EXPECT_THAT(ws.desktop.TakeMessages(),
                    testing::Contains(testing::HasSubstr("outside the travel")));
        ExpectStageHandedBack();
        ws.engine.StopMoveThread();
    }
}

}  // namespace
}  // namespace kep
