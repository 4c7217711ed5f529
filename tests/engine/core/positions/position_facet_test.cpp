/*
 * Checks how the engine turns stage readings into positions, and which stored value stands in when
 * a reading fails. Many tests drive a Workstation, whose stage travels and whose camera takes
 * snapshots; others put a bare engine on a scripted stage that can run out of readings. A
 * successful reading also becomes the command position, so earlier reads decide what a later
 * failed or offline read returns, and the order of reads within a test matters. One table sends
 * several ways of reading all axes through the same checks. The last tests cover image shifts and
 * the extent of drawn figures.
 */
#include "devbase/util/constants.h"
#include "engine/devices/video_map.h"
#include "engine/geometry/point.h"
#include "engine/toolkinds/steps/tool_machine.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/workstation.h"

#include <gmock/gmock.h>

#include <deque>
#include <functional>

namespace kep {
namespace {

using testing::ElementsAre;

// Gives prepared readings, whichever axis is asked for, and then fails.
class FlakyStage : public CMotion {
public:
    // Has no answer for all axes together, which makes the engine ask axis by axis through the
    // overload below.
    std::optional<StagePosition> FlyPos() override { return std::nullopt; }
    std::optional<double> FlyPos(int axis) override {
        // Noted before the queue is looked at, so a failed reading still shows which axis was
        // asked for.
        lastAxis = axis;
        if (readings.empty())
            return std::nullopt;
        const double reading = readings.front();
        readings.pop_front();
        return reading;
    }
    int GetSetting(MotionSetting setting) const override {
        // Axis 4 is what ZMayBeReadFromTheSecondZAxis looks for in lastAxis; other settings read
        // 0.
        return setting == MotionSetting::SecondZAxis ? 4 : 0;
    }

    std::deque<double> readings;
    int lastAxis = -1;
};

// A three-axis engine on a FlakyStage. The engine owns the stage, and a test fills the queue after
// construction; until then every reading fails.
struct FlakyMachine {
    FlakyMachine() {
        engine.SetSystem(3000);
        engine.GetControl().axes = 3;
        engine.AssignMotion(std::make_unique<FlakyStage>());
    }
    // The cast is unchecked: it holds while the engine keeps the stage that the constructor
    // assigned.
    FlakyStage& Stage() { return static_cast<FlakyStage&>(*engine.Motion()); }

    CEngine engine;
};

TEST(Positions, TheLastReadingStandsInOffline) {
    Workstation ws;
    ws.StandAt(3, -2, 0.5);
    std::array<double, 3> position{};
    // This read stores 3, -2, 0.5 as the command position, which is what stands in later.
    ASSERT_TRUE(ws.engine.GetFlyPos(position));
    EXPECT_THAT(position, ElementsAre(3, -2, 0.5));

    // The stage moves on without being read, so the 3 expected for X comes from the earlier read
    // and not from the stage's 1. Y shows the 7 set by hand.
    ws.StandAt(1, 1, 1);
    ws.engine.EnableOffline(true);
    ws.engine.SetCommandPos(kAxisY, 7);
    CDPoint point;
    ws.engine.GetFlyPos(point);
    EXPECT_EQ(point, CDPoint(3, 7, 0.5));
    EXPECT_EQ(ws.engine.GetFlyPos(kAxisX), 3);
}

TEST(Positions, TheLastReadingStandsInForAFailedOne) {
    FlakyMachine machine;
    // The one reading serves the first call; the second finds the queue empty and gives 4.5 again.
    // X and Z have had no successful reading, so they are 0 in the point.
    machine.Stage().readings = {4.5};
    EXPECT_EQ(machine.engine.GetFlyPos(kAxisY), 4.5);
    EXPECT_EQ(machine.engine.GetFlyPos(kAxisY), 4.5);
    CDPoint point;
    machine.engine.GetFlyPos(point);
    EXPECT_EQ(point, CDPoint(0, 4.5, 0));
}

TEST(Positions, AMachineWithoutAStageIsAtZeroAndNeverMoves) {
    Workstation ws{{}, {.model = 50}};
    ws.StandAt(3, -2, 0.5);
    EXPECT_EQ(ws.engine.GetFlyPos(kAxisX), 0);
    EXPECT_FALSE(ws.engine.IfMoveStageRequired(std::array{5.0, 5.0}));
}

TEST(Positions, AMoveIsRequiredOnlyBeyondTheDeadBand) {
    Workstation ws;
    ws.StandAt(3, -2, 0.5);
    // Y stands at -2: a target 0.009 away lies within the band of 0.01, one 0.011 away needs a
    // move. X is on its target in both checks.
    ws.Stage().GetAxisConfig(kAxisY).deadBand = 0.01;
    EXPECT_FALSE(ws.engine.IfMoveStageRequired(std::array{3.0, -2.009}));
    EXPECT_TRUE(ws.engine.IfMoveStageRequired(std::array{3.0, -2.011}));
}

TEST(Positions, AStableReadingIsTheFirstThatAnotherConfirms) {
    // A difference of 0.0005 confirms a reading, one of 0.003 does not. In the second case 1.0005
    // confirms 1.0 although 1.003 came between, and the value kept is the earlier of the pair. In
    // the last case no two prepared readings agree, and the last one, 1.3, is the result.
    const std::pair<std::deque<double>, double> cases[] = {{{1.0, 1.0005}, 1.0},
                                                           {{1.0, 1.003, 1.0005}, 1.0},
                                                           {{1.0, 1.1, 1.1005}, 1.1},
                                                           {{1.0, 1.1, 1.2, 1.3}, 1.3}};
    for (const auto& [readings, stable] : cases) {
        // A new machine for each case, so neither leftover readings nor an old command position
        // reach the next one.
        FlakyMachine machine;
        machine.Stage().readings = readings;
        machine.engine.ReadCurrentFlyPos(true);
        EXPECT_EQ(machine.engine.GetCurrentFlyPos(kAxisX), stable);
    }
}

TEST(Positions, ZMayBeReadFromTheSecondZAxis) {
    FlakyMachine machine;
    machine.engine.EnableTwainZ(true);
    // The queue is empty and the reading fails; what counts is the axis that was asked for.
    machine.engine.GetFlyPos(kAxisZ);
    EXPECT_EQ(machine.Stage().lastAxis, 4);
}

// The readings that take several axes at once: what each makes of the stage, axis by axis.
struct AllAxesReading {
    const char* name;
    std::function<StagePosition(CEngine&)> read;
};

// Each entry returns a StagePosition, so one expectation fits them all.
const AllAxesReading kAllAxesReadings[] = {
    {"a filed result",
     [](CEngine& engine) {
         // An empty result goes in, so the positions read back are those that AddResult wrote.
         const CResult* filed = engine.GetResult(engine.AddResult(CResult{}));
         return StagePosition{filed->m_dPos[kAxisX], filed->m_dPos[kAxisY], filed->m_dPos[kAxisZ],
                              0};
     }},
    {"the current position",
     [](CEngine& engine) {
         engine.ReadCurrentFlyPos(false);
         return StagePosition{engine.GetCurrentFlyPos(kAxisX), engine.GetCurrentFlyPos(kAxisY),
                              engine.GetCurrentFlyPos(kAxisZ), engine.GetCurrentFlyPos(kAxisR)};
     }},
    {"the found point",
     [](CEngine& engine) {
         CDPoint found;
         engine.GetEdgePos(found);
         return ToStagePosition(found);
     }},
};

// Includes the fourth axis, so a test can tell whether a reading left its command position alone.
StagePosition CommandPositions(const CEngine& engine) {
    return {engine.GetCommandFlyPos(kAxisX), engine.GetCommandFlyPos(kAxisY),
            engine.GetCommandFlyPos(kAxisZ), engine.GetCommandFlyPos(kAxisR)};
}

// On a stage that travels, every axis is where the stage is at the moment of the reading, and
// becomes the command position; the fourth axis, which a three-axis machine lacks, reads 0 and
// keeps its command position.
TEST(Positions, ReadingEveryAxisTakesTheStageAsItStandsThen) {
    for (const auto& [name, read] : kAllAxesReadings) {
        SCOPED_TRACE(name);
        Workstation ws;
        ws.StandAt(-1, 2, 0.25);
        // The 9 is a marker: a reading that wrote all four axes back would replace it with 0.
        ws.engine.SetCommandPos(kAxisR, 9);
        ws.Stage().SetAbsPos(std::array{3.0, -2.0, 0.75});
        // The pauses add up, so the stage is read after 40, 340 and 2340 ms: on its way at first,
        // and at its target by the end.
        for (const Milliseconds travelled : {40ms, 300ms, 2000ms}) {
            Sleep(travelled);
            // Compared exactly with the engine's own reading, which works only if the stage does
            // not move between the two.
            const StagePosition stage = *ws.Stage().FlyPos();
            EXPECT_THAT(read(ws.engine),
                        ElementsAre(stage[kAxisX], stage[kAxisY], stage[kAxisZ], 0));
            EXPECT_THAT(CommandPositions(ws.engine),
                        ElementsAre(stage[kAxisX], stage[kAxisY], stage[kAxisZ], 9));
        }
        EXPECT_THAT(*ws.Stage().FlyPos(), ElementsAre(3.0, -2.0, 0.75, 0));
    }
}

// Z comes from the second Z axis while that is on, and the first Z axis stays where it is.
TEST(Positions, ReadingEveryAxisTakesZFromTheSecondZAxis) {
    for (const auto& [name, read] : kAllAxesReadings) {
        SCOPED_TRACE(name);
        Workstation ws{{}, {.stage = {.secondZAxis = kAxisR}}};
        ws.Stage().SetSetting(MotionSetting::SecondZAxis, kAxisR);
        ws.engine.EnableTwainZ(true);
        ws.StandAt(1, 1, 0.5);
        ws.Stage().SetAbsPos(kAxisR, -0.5);
        Sleep(50ms);
        const StagePosition stage = *ws.Stage().FlyPos();
        // Makes sure the second Z axis is still travelling; at its target, the test could not tell
        // a reading of the moment from one of the command.
        ASSERT_NE(stage[kAxisR], -0.5);
        EXPECT_THAT(read(ws.engine), ElementsAre(1, 1, stage[kAxisR], 0));
        EXPECT_EQ(ws.engine.GetCommandFlyPos(kAxisZ), stage[kAxisR]);
    }
}

// Offline the command positions stand in; a controller that cannot read all its axes at once is
// read axis by axis, X first.
TEST(Positions, ReadingEveryAxisFallsBackAsReadingOneDoes) {
    for (const auto& [name, read] : kAllAxesReadings) {
        SCOPED_TRACE(name);
        Workstation ws;
        ws.StandAt(3, -2, 0.5);
        ws.engine.EnableOffline(true);
        ws.engine.SetCommandPos(kAxisY, 7);
        // The engine went offline before it had read the stage, so X and Z are still 0 and not 3
        // and 0.5.
        EXPECT_THAT(read(ws.engine), ElementsAre(0, 7, 0, 0));

        FlakyMachine machine;
        // Two readings for three axes: X takes 4.5, Y takes -1.5, and Z finds none left and keeps
        // its command position of 0.
        machine.Stage().readings = {4.5, -1.5};
        EXPECT_THAT(read(machine.engine), ElementsAre(4.5, -1.5, 0, 0));
        EXPECT_THAT(CommandPositions(machine.engine), ElementsAre(4.5, -1.5, 0, 0));
    }
}

TEST(Positions, AnEdgeIsAtTheHeightOfItsSnapshot) {
    Workstation ws;
    ws.StandAt(3, -2, 0.5);
    ws.engine.ReadCurrentFlyPos(false);
    ws.Camera().StartSingleSnap();
    ws.StandAt(3, -2, 0.75);
    // Even this full read at 0.75 leaves the height alone while the snapshot is open: the edge
    // stays at 0.5, and so does the command position checked further down.
    ws.engine.ReadCurrentFlyPos(false);
    EXPECT_EQ(ws.engine.GetEdgePos(kAxisZ), 0.5);
    // The found point reads the stage for X and Y only: the height stays that of the snapshot,
    // and the stage's own height is not read into the command position.
    ws.StandAt(4, -1, 1);
    CDPoint found;
    ws.engine.GetEdgePos(found);
    EXPECT_THAT(ToStagePosition(found), ElementsAre(4, -1, 0.5, 0));
    EXPECT_THAT(CommandPositions(ws.engine), ElementsAre(4, -1, 0.5, 0));
    ws.Camera().StopSingleSnap();
    // Once the snapshot ends, the height is read from the stage again.
    EXPECT_EQ(ws.engine.GetEdgePos(kAxisZ), 1);
}

// A tool's found point is its found edge on every axis: where the stage stood plus where the edge
// lies in the picture, turned with the camera and moved by the lens offset, at the height that a
// snapshot was taken at.
TEST(Positions, TheFoundPointIsTheFoundEdgeOnEveryAxis) {
    constexpr double kLensX = 0.002;
    constexpr double kLensY = -0.003;
    constexpr double kLensZ = 0.004;
    const struct {
        bool lensOffset;
        double cameraAngle;
        bool snapshot;
    } cases[] = {{false, 0, true}, {true, 0, true}, {false, 0.5, false}, {true, -0.3, false}};
    for (const auto& [lensOffset, cameraAngle, snapshot] : cases) {
        SCOPED_TRACE(testing::Message() << lensOffset << " " << cameraAngle << " " << snapshot);
        Workstation ws{Part{}.Edge({5_mm, 2_mm}, 90_deg)};
        ws.Stage().SetSetting(MotionSetting::ZoomEnabled, 1);
        ws.Stage().SetParameter(LensParameter(MotionParameter::LensOffsetX, 0), kLensX);
        ws.Stage().SetParameter(LensParameter(MotionParameter::LensOffsetY, 0), kLensY);
        ws.Stage().ChangeZoomLens(0);
        // The stage stands 0.5 mm short of the edge, so the edge lies off the picture's centre and
        // a turned camera changes the result.
        ws.StandAt(4.5_mm, 2_mm);
        PlaceEdgeTool(ws, {5_mm, 2_mm}, 0_deg);
        ASSERT_TRUE(ws.engine.ProcessTool());
        // The baseline, taken before the lens offset, the camera angle or the snapshot comes in.
        const CDPoint plain = FoundPoint(ws.engine);

        ws.Control().zoomOffset = lensOffset;
        ws.engine.GetVideoMapping().SetAngle(cameraAngle);
        ws.engine.ReadCurrentFlyPos(false);
        if (snapshot)
            ws.Camera().StartSingleSnap();
        // The tool is not run again: the edge keeps its place in the picture and moves on the
        // machine with the stage. With a snapshot open, the new height must not show.
        ws.StandAt(4.5_mm + kLensX, 2_mm, kLensZ);

        const CDPoint found = FoundPoint(ws.engine);
        EXPECT_EQ(found, CDPoint(ws.engine.GetEdgePos(kAxisX), ws.engine.GetEdgePos(kAxisY),
                                 ws.engine.GetEdgePos(kAxisZ), ws.engine.GetEdgePos(kAxisR)));
        const MachineOffset shift = ws.engine.ImageShiftToMachine(
            ws.engine.GetTool()->GetCenter().x - ws.Camera().GetCenterX(),
            ws.engine.GetTool()->GetCenter().y - ws.Camera().GetCenterY());
        // The offset counts only while zoomOffset is on. In the second case X is 4.5 mm + 0.002
        // for the stage, about 0.5 mm for the picture and 0.002 for the lens.
        const double lensX = lensOffset ? kLensX : 0;
        const double lensY = lensOffset ? kLensY : 0;
        EXPECT_NEAR(found.x, 4.5_mm + kLensX + shift.x + lensX, 1e-12);
        EXPECT_NEAR(found.y, 2_mm + shift.y + lensY, 1e-12);
        EXPECT_EQ(found.z, snapshot ? 0 : kLensZ);
        // Without a turn the picture adds the same shift as in the baseline, so taking off the
        // lens offset and the stage's extra travel must lead back to the edge at 5 mm.
        if (cameraAngle == 0) {
            EXPECT_NEAR(found.x - lensX - kLensX, plain.x, 1e-12);
            EXPECT_NEAR(found.x - lensX - kLensX, 5_mm, 0.01_mm);
            EXPECT_NEAR(found.y - lensY, 2_mm, 0.03_mm);  // The tool stands on a whole pixel.
        }
        ws.Camera().StopSingleSnap();
    }
}

TEST(Positions, AnImageShiftIsScaledMirroredAndTurned) {
    CEngine engine;
    engine.GetControl().pixelX = 0.01;
    engine.GetControl().pixelY = 0.0086;
    const auto expectShift = [&](double x, double y) {
        const MachineOffset shift = engine.ImageShiftToMachine(10, 10);
        EXPECT_NEAR(shift.x, x, 1e-15);
        EXPECT_NEAR(shift.y, y, 1e-15);
    };
    // Ten pixels are 0.1 across and 0.086 down; image y points down, hence the minus.
    expectShift(0.1, -0.086);
    engine.GetControl().signX = -1;
    expectShift(-0.1, -0.086);
    engine.GetVideoMapping().SetAngle(kHalfPi);
    // Mirroring comes before turning: the quarter turn takes (x, y) to (y, -x), so (-0.1, -0.086)
    // becomes (-0.086, 0.1). The other order would give (0.086, -0.1).
    expectShift(-0.086, 0.1);
}

TEST(Positions, TheExtentHoldsTheOriginAndEveryFigure) {
    // A box lists the three minima, then the three maxima. The circle reaches from 3 to 7 in X,
    // but the origin pulls its minimum to 0. A line's end points start at the fourth value, a
    // distance's at the first.
    const struct {
        EntityType type;
        EntityValues values;
        std::array<double, 6> box;
    } cases[] = {
        {EntityType::Circle, {5, 5, 1, 2}, {0, 0, 0, 7, 7, 1}},
        {EntityType::Sphere, {5, 1, 1, 2}, {0, -1, -1, 7, 3, 3}},
        {EntityType::Line, {1, 1, 0, -2, 3, 0, 4, -1, 0}, {-2, -1, 0, 4, 3, 0}},
        {EntityType::Distance, {-2, 3, 0, 4, -1, 0}, {-2, -1, 0, 4, 3, 0}},
        {EntityType::Arc, {5, 5, 1, 2}, {}},
    };
    CEngine engine;
    for (const auto& [type, values, box] : cases) {
        CItem item;
        item.m_Draw.m_wType = type;
        item.m_Draw.m_fValue = values;
        // The engine serves all the cases, so the extent has to be reset or it would still hold
        // the figures before.
        engine.ResetPosMinMax();
        engine.FindPosMinMax(item);
        EXPECT_THAT(box,
                    ElementsAre(engine.GetPosMin(0), engine.GetPosMin(1), engine.GetPosMin(2),
                                engine.GetPosMax(0), engine.GetPosMax(1), engine.GetPosMax(2)));
    }
}

}  // namespace
}  // namespace kep
