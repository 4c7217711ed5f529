// Teaching, describing and modifying Tool steps.

#include "engine/toolkinds/steps/tool_feature.h"

#include <gmock/gmock.h>

#include "devbase/laser/laser.h"
#include "engine/devices/laser_settings.h"
#include "engine/toolkinds/steps/tool_step.h"
#include "engine/tools/finders/tool_array.h"
#include "tests/kit/engine/image_tools.h"
#include "tests/kit/engine/tool_run_fixture.h"

namespace kep {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

// Lies off the plate's centre in both X and Y, so a result that merely reports the middle of the
// plate cannot pass for the hole.
constexpr PartPoint kHole{13.0_mm, 7.0_mm};
// On the plate's right edge: a 20 mm wide plate centred at x = 10 mm ends at x = 20 mm. The Y
// value only picks a spot along that edge.
constexpr PartPoint kSide{20.0_mm, 6.0_mm};

Part Plate() {
    return Part{}.Plate({10.0_mm, 5.0_mm}, 20.0_mm, 10.0_mm).Hole(kHole, 2.0_mm);
}

class ToolFeature : public testing::Test {
protected:
    // The cast is unchecked, so it relies on the engine having a CToolFeature registered for
    // StepKind::Tool.
    CToolFeature& Handler() {
        return static_cast<CToolFeature&>(*ws.engine.GetFeature(StepKind::Tool));
    }

    Workstation ws{Plate()};
    // Must stay declared below ws: members are initialised in declaration order, and this one asks
    // ws for its pixel size.
    const double px = ws.PixelSize();
};

TEST_F(ToolFeature, ACircleToolTeachesACircleInMachineCoordinates) {
    // The stage stands 0.5 mm and 0.4 mm away from the hole's centre, so the position is right
    // only if the offset within the image is added to the stage position.
    ws.StandAt(12.5_mm, 7.4_mm);
    ws.engine.SetLight(kBottomLight, 40);
    PlaceToolOver(ws, ToolType::Circle, kHole, {70, 130});
    const CItem& item = ws.TeachActiveTool();
    const ToolStep step{item};

    EXPECT_EQ(item.m_strName, "Circle1");
    EXPECT_TRUE(item.IsValid() && item.Has(KindBit::Circle) && item.Has(KindBit::ImageTool));
    EXPECT_NEAR(step.Position().x, kHole.x, 0.1 * px);
    EXPECT_NEAR(step.Position().y, kHole.y, 0.1 * px);
    EXPECT_NEAR(step.Diameter(), 2.0_mm, 0.15 * px);
    // Dividing by a square millimetre removes the length unit. A 2 mm hole has a radius of 1 mm,
    // which leaves exactly pi.
    EXPECT_NEAR(step.Area() / (1.0_mm * 1.0_mm), kPi, 0.005);
    EXPECT_EQ(item.GetLight(kBottomLight), 40);
    EXPECT_EQ(item.m_Draw.m_wType, EntityType::Circle);

    EXPECT_EQ(Handler().GetString(CFeature::kWithName, item), "Circle1 : Tool (Circle, 1)");
    // A step number is padded to two digits, so 7 gives 07, while 1034 below keeps just its last
    // three digits, 034.
    EXPECT_EQ(Handler().GetString(7, item), "07 Tool, Circle, 1)");
    EXPECT_EQ(Handler().GetString(1034, item), "034 Tool, Circle, 1)");
    ASSERT_TRUE(Handler().GetSetup(ws.Item("Circle1"), 0));
    EXPECT_EQ(ws.engine.GetSetupString(1), "Tool: Circle");
}

TEST_F(ToolFeature, AnEdgeToolTeachesAPointOrWithAPoleALine) {
    EXPECT_FALSE(ws.TeachToolAt(ToolType::Edge, kSide).Has(KindBit::Line));
    // The edge tool placed above is still the active one, so the second step differs from the
    // first only by its pole.
    ws.engine.SetToolPole(1);
    const CItem& line = ws.TeachActiveTool();
    EXPECT_THAT(ws.StepNames(), ElementsAre("Point1", "Line1"));
    // Measured to a point 1 mm along the edge from kSide, so a line through the right place but in
    // a wrong direction fails too.
    EXPECT_LT(LineOf(line).Distance({20.0_mm, 5.0_mm, 0}), 0.05 * px);
    EXPECT_EQ(line.m_Draw.m_wType, EntityType::Line);
}

TEST_F(ToolFeature, EveryTypeOfRecordGivesTheSameValuesTaughtAndRun) {
    const struct {
        ToolType type;
        int edgeType;
        NameSlot name;
        KindBit gives;
        // Expected m_dValue entries. Those not listed are zero, so the empty list for Corner
        // expects four zeros.
        std::array<double, 4> values;
        EntityType figure;
    } cases[] = {
        {ToolType::Arc, 0, NameSlot::Arc, KindBit::Circle, {2, 5, 0, kPi}, EntityType::Arc},
        {ToolType::Linewidth,
         0,
         NameSlot::Width,
         KindBit::Linewidth,
         {2, 4, 5, 0},
         EntityType::Point},
        {ToolType::Area, 1, NameSlot::Area, KindBit::Area, {2, 0, 0, 2}, EntityType::Point},
        {ToolType::Area,
         3,
         NameSlot::Histogram,
         KindBit::Histogram,
         {3, 0, 0, 2},
         EntityType::Point},
        {ToolType::Area, 4, NameSlot::Count, KindBit::Count, {3, 0, 0, 2}, EntityType::Point},
        {ToolType::Slot, 0, NameSlot::Slot, KindBit::Slot, {3, 4, 0, 5}, EntityType::Slot},
        {ToolType::Ellipse,
         0,
         NameSlot::Ellipse,
         KindBit::Ellipse,
         {3, 4, 5, 3 * kPi},
         EntityType::Ellipse},
        {ToolType::Ball, 0, NameSlot::BallTool, KindBit::Ball, {2, 3, 4, kPi}, EntityType::Circle},
        {ToolType::Corner, 0, NameSlot::Tool, KindBit::Point, {}, EntityType::Point},
    };
    // The item is a copy, so the conversions below leave the taught step alone. The tool record is
    // a reference to the engine's own and is reused for every case.
    CItem item = ws.TeachActiveTool();
    CTool& record = *ws.engine.GetTool(item.m_dwTool);
    record.m_dStartAngle = 0;
    record.m_dCenterZ = 2;
    record.m_dResult1 = 3;
    record.m_dResult2 = 4;
    record.m_dResult3 = 5;
    record.m_pEdge.resize(5);
    record.m_corners.resize(4);
    for (const auto& [type, edgeType, name, gives, values, figure] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        record.m_wType = type;
        record.SetEdgeType(edgeType);
        for (const auto take :
             {&CToolFeature::SetItemFromTool, &CToolFeature::UpdateItemFromTool}) {
            // Cleared before each conversion, so that UpdateItemFromTool cannot pass on values
            // left by SetItemFromTool.
            item.m_dValue = {};
            (Handler().*take)(item);
            EXPECT_THAT(item.m_dValue, Pointwise(DoubleNear(1e-12), values));
        }
        Handler().Draw(item);
        EXPECT_EQ(item.m_wNameIndex, name);
        EXPECT_TRUE(item.Has(gives));
        EXPECT_EQ(item.m_Draw.m_wType, figure);
    }
}

TEST_F(ToolFeature, AMissTeachesNothingAndDoesNotTurnTheNextStepIntoAHit) {
    ws.engine.SetMode(WorkMode::Teach);
    ws.engine.Teach(StepKind::RelativeTool);
    EXPECT_THROW(ws.HitToolAt(ToolType::Edge, {5.0_mm, 5.0_mm}), std::runtime_error);
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Run tool failed"));
    EXPECT_EQ(ws.engine.GetToolTotal(), 0);
    // Ends the feature that was being taught, so the next tool is taught as a step of its own. Its
    // name, Point1, also shows that the miss used up no number.
    ws.engine.TeachCancel();

    EXPECT_EQ(ws.TeachToolAt(ToolType::Edge, kSide).m_strName, "Point1");
}

TEST_F(ToolFeature, TheWizardsFirstHitIsAStepAndItsNextIsInternal) {
    ws.engine.SetMode(WorkMode::Pick);
    ws.TeachToolAt(ToolType::Circle, kHole);
    ws.HitToolAt(ToolType::Edge, kSide);
    EXPECT_THAT(ws.engine.GetPickedNames(), ElementsAre("Circle1", ".1"));
}

TEST_F(ToolFeature, ModifyTakesTheNewToolAndItsShape) {
    CItem& item = ws.TeachToolAt(ToolType::Circle, kHole);
    ws.StandAt(19.7_mm, 6.0_mm);
    PlaceEdgeTool(ws, kSide, 0_deg);
    ASSERT_TRUE(ws.engine.Modify(true));
    EXPECT_NEAR(item.m_dPoint[0], kSide.x, 0.05 * px);
    // An edge tool without a pole gives a point, so the circle bit from the first teaching has to
    // be cleared.
    EXPECT_FALSE(item.Has(KindBit::Circle));
    EXPECT_NEAR(ws.engine.GetTool(item.m_dwTool)->m_pEdge.at(0).x, kSide.x, 0.05 * px);
}

TEST_F(ToolFeature, AFailedModifyKeepsTheOldValuesButNotAsValid) {
    CItem& item = ws.TeachToolAt(ToolType::Circle, kHole);
    // A copy, because item refers to the live step that Modify changes.
    const CItem taught = item;
    // Inside the plate, 9 mm from the hole in X and at least 4 mm from every edge, so the circle
    // tool has nothing to find.
    ws.StandAt(4.0_mm, 5.0_mm);
    EXPECT_FALSE(ws.engine.Modify(true));
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Run tool failed"));
    EXPECT_FALSE(item.IsValid() || item.Succeeded());
    EXPECT_EQ(item.m_dPoint, taught.m_dPoint);
    EXPECT_EQ(item.m_dValue, taught.m_dValue);
    // The scale is replaced even though the measurement failed, unlike the point and the values.
    EXPECT_NE(item.m_dScale, taught.m_dScale);
}

TEST_F(ToolFeature, CreateTakesWhatWasCommandedInsteadOfTheMachine) {
    ws.engine.EditTool(ToolType::Circle);
    ws.engine.SetCommandPos(kAxisX, kHole.x);
    ws.engine.SetLightCommand(kTopLight, 35);
    CItem named;
    named.m_strName = "Bore";
    ASSERT_TRUE(Handler().Create(named));
    // Compared exactly: the commanded number is stored as it is, without a measurement that would
    // bring in pixel error.
    EXPECT_EQ(ws.Item("Bore").m_dPoint[0], kHole.x);
    EXPECT_EQ(ws.Item("Bore").GetLight(kTopLight), 35);
    EXPECT_TRUE(ws.Item("Bore").Has(KindBit::Circle));

    // The name Bore is already taken, so the second call is refused, and the total below shows
    // that it leaves no extra tool behind.
    EXPECT_FALSE(Handler().Create(named));
    ws.desktop.TakeMessages();
    EXPECT_EQ(ws.engine.GetToolTotal(), 1);
}

// Always reads 2.54 mm, which is 0.1 inch, the unit the engine's lengths are kept in. The using
// line keeps the base's other Read overloads visible, which the override would otherwise hide.
class SteadyLaser : public CLaser {
public:
    using CLaser::Read;
    double Read(int) override { return 2.54; }
    LaserUnit GetUnit() const override { return LaserUnit::Millimetre; }
};

TEST_F(ToolFeature, ACrosshairCanTakeItsHeightFromTheLaser) {
    ws.engine.AssignLaser(std::make_unique<SteadyLaser>());
    ws.StandAt(3.0_mm, 2.0_mm, 0.5);
    ws.engine.EnableToolOutlier(true);
    ws.engine.GetLaser().zDataType = 0;
    // With type 0 the reading is added to the stage's height: 0.5 + 0.1 = 0.6. With type 1 below,
    // the reading alone is the height, 0.1.
    EXPECT_NEAR(ws.TeachActiveTool().m_dPoint[2], 0.6, 1e-9);
    ws.engine.GetLaser().zDataType = 1;
    EXPECT_NEAR(ws.TeachActiveTool().m_dPoint[2], 0.1, 1e-9);

    // A run takes the laser's spot to the point, and adds the height once.
    ws.engine.GetLaser().zDataType = 0;
    ws.engine.GetLaser().useOffset = 1;
    // The point lies at x = 3 mm, so bringing the laser's spot to it puts the stage at 3 + 40 = 43
    // mm.
    ws.engine.GetLaser().offsetX = 40.0_mm;
    LineRunner runner{ws, RunPath::Direct};
    runner.position.m_bPause = false;
    // Run twice to show that the height does not build up: adding 0.1 to the previous result would
    // give 0.7 on the second run instead of 0.6.
    ASSERT_TRUE(runner.RunAll() && runner.RunAll());
    EXPECT_NEAR(ws.Stage().TruePosition()[kAxisX], 43.0_mm, 1e-6);
    EXPECT_NEAR(ws.Item("Point2").m_dPoint[2], 0.6, 1e-6);
    EXPECT_NEAR(ToolStep{ws.Item("Point2")}.LaserHeight(), 0.1, 1e-9);
}

/// A sensor that sees no surface in its range: its distance reads 0, and it says it has none.
class BlindLaser : public SteadyLaser {
public:
    double Read(int) override { return 0.0; }
    // The return value is what tells a missing surface from a true distance of 0. The output
    // argument is left untouched.
    bool Read(int, double&) override { return false; }
};

TEST_F(ToolFeature, ACrosshairTakesNoHeightFromALaserThatSeesNothing) {
    ws.engine.AssignLaser(std::make_unique<SteadyLaser>());
    ws.StandAt(3.0_mm, 2.0_mm, 0.5);
    ws.engine.EnableToolOutlier(true);
    ws.engine.GetLaser().zDataType = 0;
    // Taught while the laser still reads, so that there is a Point1 for the run at the end to fail
    // on.
    ws.TeachActiveTool();

    ws.engine.AssignLaser(std::make_unique<BlindLaser>());
    // Taken before the failed measurement, to show that it adds no step.
    const int steps = ws.engine.GetTotal();
    ws.engine.Edit(StepKind::Tool, CToolFeature::kMeasure);
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Run tool failed"));
    EXPECT_EQ(ws.engine.GetTotal(), steps);

    // A run stops at the step, which is not found.
    LineRunner runner{ws, RunPath::Direct};
    // Without this the crosshair could pause for the operator, and RunAll would return false for a
    // reason other than the laser.
    runner.position.m_bPause = false;
    EXPECT_FALSE(runner.RunAll());
    EXPECT_FALSE(ToolStep{ws.Item("Point1")}.Found());
}

}  // namespace
}  // namespace kep
