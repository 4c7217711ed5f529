// The Group and Trace steps, on the simulated stage and camera.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/records/point_objects.h"
#include "engine/features/collecting/group_step.h"
#include "engine/features/collecting/trace_feature.h"
#include "tests/kit/engine/feature_fixture.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

using testing::ElementsAre;

// Teaches Group steps on one point. The run record is a member because Run keeps its progress in
// it from one call to the next.
class GroupFeature : public FeatureFixture {
protected:
    // Returns null when the step is refused, for the tests that expect this.
    CItem* TeachGroup() { return TryTeach(StepKind::Group, {m_point}); }

    /// Three positions, 0.1 apart along the frame's X axis.
    CItem& TeachRow() {
        CItem& step = Teach(StepKind::Group, {m_point});
        const int group = GroupStep{step}.Group();
        ws.engine.InitPosObjGroup(group, 3);
        for (const float x : {0.0F, 0.1F, 0.2F})
            ws.engine.AddPosObjGroupItem(group, {.m_fFrameX = x, .m_strName = {}});
        // The run needs the index of the group step, which is the last item only because it has
        // just been taught.
        run.m_nLine = ws.engine.GetTotal() - 1;
        return step;
    }

    CDPoint StageAt() {
        CDPoint position;
        ws.engine.GetFlyPos(position);
        return position;
    }

    RUN_STRUCT run{.m_bMove = true};

private:
    const std::string m_point = AddPoint({1, 1, 0});
};

TEST_F(GroupFeature, HoldsAPositionGroupOnlyWhileItIsInTheProgram) {
    // Accepts any group number but 0. The first step gets 0 and is refused, after which that
    // number must be free again.
    ws.engine.onSetup = [](CItem& step) { return GroupStep{step}.Group() != 0; };
    EXPECT_FALSE(TeachGroup());
    EXPECT_EQ(ws.engine.GetAvailablePosObjGroup(), 0);

    ws.engine.onSetup = nullptr;
    // Ten groups are the limit. Deleting the step that holds number 4 makes exactly that number
    // available.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(TeachGroup());
    EXPECT_FALSE(TeachGroup());
    ASSERT_TRUE(ws.engine.DeleteItem(ws.engine.GetPosObjGroupName(4)));
    EXPECT_EQ(ws.engine.GetAvailablePosObjGroup(), 4);
}

TEST_F(GroupFeature, MeasuresAtEachFurtherPositionInItsFrame) {
    // The frame's X runs up the machine's Y, along an edge that drifts away from it.
    AddDatum({1, 1, 0}, {1, 2, 0});
    CItem& step = TeachRow();
    run.m_dOffset = {0.05, 0, 0};
    ws.Place(Part{}.Edge({1, 1}, kHalfPi - std::atan(0.02)));
    PlaceEdgeTool(ws, {kStage.x, kStage.y}, 0);

    std::vector<int> visited;
    // The first call only moves on to position 1. The later calls measure where the stage stands
    // and go on to the next position, until the last one reports the whole line as done.
    do {
        ASSERT_TRUE(HandlerOf(step).Run(step, run));
        visited.push_back(run.m_nSubIndex);
    } while (run.m_nSubIndex != RUN_STRUCT::kWholeLine);
    EXPECT_THAT(visited, ElementsAre(1, 2, RUN_STRUCT::kWholeLine));
    // The last position is at 0.2 in the frame, plus the run's offset of 0.05. The frame's X is
    // the machine's Y here, so the stage ends at y = 1 + 0.25.
    EXPECT_TRUE(IsAt(StageAt(), {1, 1.25, 0}, 1e-4));

    const auto found = [&](int index) {
        const CPosObj& position = *ws.engine.GetPosObjGroupItem(0, index);
        return CDPoint{position.x, position.y, position.z};
    };
    // The edge drifts by 0.02 in x for each unit of y: at y = 1.15 it is at 1 + 0.15 * 0.02 =
    // 1.003, and at y = 1.25 at 1.005.
    EXPECT_TRUE(IsAt(found(1), {1.003, 1.15, 0}, 3 * ws.PixelSize()));
    EXPECT_TRUE(IsAt(found(2), {1.005, 1.25, 0}, 3 * ws.PixelSize()));

    ws.engine.SetMode(WorkMode::Run);
    HandlerOf(step).GetSetup(step, 0);
    EXPECT_THAT(SetupLines(), ElementsAre("Group: 3 - 2"));

    // Shift subtracts its vector from the measured position, so (1.005, 1.25) becomes (0.005, 1).
    // The frame coordinate loses the vector's X: 0.2 - 1 = -0.8.
    HandlerOf(step).Shift(step, {1, 0.25, 0}, 0);
    EXPECT_TRUE(IsAt(found(2), {0.005, 1, 0}, 3 * ws.PixelSize()));
    EXPECT_FLOAT_EQ(ws.engine.GetPosObjGroupItem(0, 2)->m_fFrameX, -0.8F);
}

// With a single position there is nothing further to visit, so its frame X of 0.3 must not move
// the stage.
TEST_F(GroupFeature, OfOnePositionIsDoneAtOnceWithoutMoving) {
    CItem& step = Teach(StepKind::Group, {AddPoint({1, 1, 0})});
    const int group = GroupStep{step}.Group();
    ws.engine.InitPosObjGroup(group, 1);
    ws.engine.AddPosObjGroupItem(group, {.m_fFrameX = 0.3F, .m_strName = {}});
    run.m_nLine = ws.engine.GetTotal() - 1;
    const CDPoint before = StageAt();
    ASSERT_TRUE(HandlerOf(step).Run(step, run));
    EXPECT_EQ(run.m_nSubIndex, RUN_STRUCT::kWholeLine);
    EXPECT_TRUE(IsAt(StageAt(), before, 1e-12));
    EXPECT_FALSE(ws.engine.IfInToolProcess());
    HandlerOf(step).GetSetup(step, 0);
    EXPECT_THAT(SetupLines(), ElementsAre("Group: 1"));
}

TEST_F(GroupFeature, StopsTheRunWhereItsToolFails) {
    CItem& step = TeachRow();
    PlaceEdgeTool(ws, {kStage.x, kStage.y}, 0);
    // There is no part under the camera yet, and the call still succeeds because it only moves to
    // the second position. The tool is first needed in the next call.
    ASSERT_TRUE(HandlerOf(step).Run(step, run));

    // The case that pauses comes last, because the title and the states checked below belong to
    // the paused run.
    for (const bool skipOnFail : {true, false}) {
        ws.Control().skipOnFail = skipOnFail;
        EXPECT_FALSE(HandlerOf(step).Run(step, run));
        EXPECT_EQ(ws.engine.GetPauseType(), skipOnFail ? PauseType::None : PauseType::ToolFailed);
    }
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Run tool failed");
    EXPECT_FALSE(step.IsValid());
    EXPECT_FALSE(ws.engine.IfReadCurrentPos());

    // On "continue" it measures the same position, and without the move switch stays there.
    ws.Place(Part{}.Edge({kStage.x + 0.1, 0}, kHalfPi).AtHeight(kStage.z));
    run.m_bMove = false;
    EXPECT_TRUE(HandlerOf(step).Run(step, run));
    EXPECT_TRUE(step.IsValid());
    EXPECT_EQ(ws.engine.GetPosObjGroupIndex(0), 1);
}

TEST_F(GroupFeature, IsWalkedByARunWithOrWithoutTheMoveThread) {
    TeachRow();
    ws.Place(Part{}.Edge({0, kStage.y}, 0).AtHeight(kStage.z));
    for (const bool moveThread : {false, true}) {
        SCOPED_TRACE(moveThread);
        ws.StandAt(kStage.x, kStage.y, kStage.z);
        PlaceEdgeTool(ws, {kStage.x, kStage.y}, kHalfPi);
        CPosObj& last = *ws.engine.GetPosObjGroupItem(0, 2);
        // Wipes the result of the pass before, so that the second pass cannot succeed on a value
        // left by the first. The stage and the tool are put back for the same reason.
        last.x = 0;
        if (moveThread)
            ws.engine.StartMoveThread(2);
        ASSERT_TRUE(ws.Run());
        EXPECT_NEAR(last.x, kStage.x + 0.2, 3 * ws.PixelSize());
    }
}

using TraceFeature = FeatureFixture;

TEST_F(TraceFeature, FollowsAnEdgeToItsEndInEveryDirection) {
    CItem& step = Teach(StepKind::Trace, {AddSource({KindBit::EdgeTool}, {}).m_strName});
    const PartPoint start{2, 2};
    for (const double scanAngle : {0_deg, 90_deg, 180_deg, 270_deg}) {
        // The plate's centre is 0.45 from the start along the scan direction, half its width of
        // 0.9, which puts the near side through the start.
        SCOPED_TRACE(scanAngle);
        // A square plate, one side of which has its middle at the start.
        ws.Place(Part{}.Plate(start + PartPoint{0.45, 0}.Turned(scanAngle), 0.9, 0.9));
        ws.StandAt(start.x, start.y);
        PlaceToolOver(ws, ToolType::Edge, start, {20, 100}, scanAngle);
        // Turning the path back by the scan angle lets all four directions share the same checks:
        // x is along the scan and y along the edge.
        const auto travelled = [&] {
            const PartPoint stage{ws.engine.GetFlyPos(kAxisX), ws.engine.GetFlyPos(kAxisY)};
            return (stage - start).Turned(-scanAngle);
        };

        // A rerun alone must not travel along the edge; the trace happens in the Calculation call
        // that follows.
        Rerun(step);
        EXPECT_NEAR(travelled().y, 0, 1e-4);
        EXPECT_TRUE(HandlerOf(step).Calculation(step, true));
        // It loses the edge within half a field of view of the plate's corner.
        EXPECT_LT(std::hypot(travelled().x, std::abs(travelled().y) - 0.45), 320 * ws.PixelSize());
    }
}

// The first point is 240 from both top and bottom, and the tie goes to the top. The second is 100
// from the left and farther from the others. The third is exactly 1000 from every side and gets
// none, so the limit itself is excluded.
TEST(TraceDirection, IsTheNearestSideWithinAThousandPixels) {
    EXPECT_EQ(CTraceFeature::GetDirection({320, 240}, {640, 480}), TraceSide::Top);
    EXPECT_EQ(CTraceFeature::GetDirection({100, 300}, {640, 480}), TraceSide::Left);
    EXPECT_EQ(CTraceFeature::GetDirection({1000, 1000}, {2000, 2000}), std::nullopt);
}

}  // namespace
}  // namespace kep
