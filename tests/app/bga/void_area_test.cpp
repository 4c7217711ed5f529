// Outlining a void of a ball with the crosshair, so that the single-ball tool counts it.

#include <gmock/gmock.h>

#include <cmath>
#include <cstddef>
#include <numbers>

#include "app/shell/system_settings.h"
#include "app/views/ball_readout.h"
#include "ball_machine.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/literals.h"

namespace kep {
namespace {

constexpr PartPoint kBall{6.0_mm, 4.0_mm};
constexpr double kBallDiameter = 0.8_mm;
/// Ten pixels to the right of the ball's centre.
constexpr PartPoint kVoid{kBall.x + 0.1_mm, kBall.y};

// Starts each test with the single-ball tool measured on a ball that already has one void, and
// keeps its edge and void counts, against which the tests judge what an outline adds or leaves
// alone.
class VoidArea : public BallMachine {
protected:
    void SetUp() override {
        // The ball's centre is also passed as the place to start at, so that it appears in the
        // middle of the picture, where SetUp clicks and from where OutlineVoid counts.
        StartOver(Part{}.Disc(kBall, kBallDiameter).Hole(kVoid, 0.06_mm).Shaded(120), kBall,
                  Profile());
        Window().Command(CommandId::MeasureBall);
        ClickImage(ImageCentre());
        ASSERT_EQ(Engine().GetMode(), WorkMode::BallTool);
        ASSERT_GT(Ball().GetEdgeTotal(), 0);
        // The void ratio divides by the area of the disc with this radius, so it must not be zero.
        ASSERT_GT(Ball().m_dWork, 0) << "the radius in pixels";
        edges = Ball().GetEdgeTotal();
        voids = VoidTotal();
        ASSERT_GT(voids, 0) << "the void's pixels follow the edge points";
    }

    // Settings text the machine starts with. SetUp calls it after construction, so a derived
    // fixture's override takes effect.
    virtual std::string Profile() const { return {}; }

    static const CTool& Ball() { return Engine().GetToolFeature(ToolType::SingleBall)->Get(); }
    // The ball's record keeps these in general fields: m_dThreshold is the void area in square
    // pixels, and m_dResult3 is that area divided by the area of the ball's disc.
    static double VoidTotal() { return Ball().m_dThreshold; }
    static double VoidRatio() { return Ball().m_dResult3; }
    /// The points that the program view joins into the ball's profile.
    static std::size_t ProfilePoints() {
        return MakeBallReadout(Engine(), Settings().Machine(), 300, {7, 16}).profile.size();
    }

    /// Enters the crosshair at the corners of a square of that side about the void, in pixels.
    void OutlineVoid(int side, int corners = 4) {
        const double pixel = Engine().GetControl().pixelX;
        // The void lies 0.1 mm to the right of the ball, so ten pixels at 0.01 mm each. Rounding
        // matters, since a quotient just under ten would be cut to nine.
        const Point centre =
            ImageCentre() + Point{static_cast<int>(std::lround((kVoid.x - kBall.x) / pixel)), 0};
        // Goes round the square in order, so that the outline does not cross itself.
        const Point corner[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int index = 0; index < corners; ++index) {
            // Whole-number division: side 10 gives offsets of 5 either way, but side 5 would give
            // 2 and so a square of 4. Pass an even side.
            Engine().MoveTool(centre +
                              Point{corner[index].x * side / 2, corner[index].y * side / 2});
            Command(CommandId::EnterTool);
        }
    }

    // Length of the ball's point list, which holds the edge points followed by the pixels of the
    // voids found.
    int edges = 0;
    // Void area before any outline, in square pixels.
    double voids = 0;
};

TEST_F(VoidArea, AnOutlinedVoidCountsInTheBallAndTheBallToolComesBack) {
    Window().Command(CommandId::RemoveVoidArea);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Teach);
    ASSERT_TRUE(Engine().GetTeachFeature());
    EXPECT_EQ(Engine().GetTeachFeature()->IsA(), StepKind::MeasureArea);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair) << "the outline is picked with it";
    EXPECT_EQ(Engine().GetControl().resumeMode, WorkMode::BallTool)
        << "the teach goes back to the ball tool";
    EXPECT_EQ(Ball().GetEdgeTotal(), edges) << "the ball keeps its record meanwhile";
    EXPECT_FALSE(IsEnabled(CommandId::RemoveVoidArea)) << "once is enough";

    OutlineVoid(10);
    // One entry for each corner entered.
    ASSERT_EQ(Engine().GetNameArraySize(), 4);
    Strip().Click(TextId::Finish);
    EXPECT_EQ(Engine().GetMode(), WorkMode::BallTool);
    EXPECT_EQ(Engine().GetToolID(), ToolType::SingleBall);
    EXPECT_EQ(Engine().GetControl().resumeMode, WorkMode::Idle) << "the marker is taken back";
    EXPECT_EQ(Engine().GetTotal(), 0) << "the area goes to the ball, not to the program";
    EXPECT_NEAR(VoidTotal(), voids + 10 * 10, 1e-6) << "in square pixels";
    const double radius = Ball().m_dWork;
    EXPECT_NEAR(VoidRatio(), (voids + 100) / (std::numbers::pi * radius * radius), 1e-9);
    EXPECT_EQ(Ball().GetEdgeTotal(), edges);
    // The profile leaves out the void pixels at the end of the list. Subtracting the enlarged
    // total instead would drop 100 real edge points.
    EXPECT_EQ(ProfilePoints(), static_cast<std::size_t>(edges) - static_cast<std::size_t>(voids))
        << "the outlined area adds to the voids, not to the pixels listed after the edge";

    // A second void, then the ball tool is left.
    ASSERT_TRUE(IsEnabled(CommandId::RemoveVoidArea));
    Command(CommandId::RemoveVoidArea);
    // Adds 4 x 4 = 16 to the 100 already there: outlines accumulate and do not replace one
    // another.
    OutlineVoid(4);
    Strip().Click(TextId::Finish);
    EXPECT_NEAR(VoidTotal(), voids + 100 + 16, 1e-6);
    // The first Finish closed the area and went back to the ball tool; this one leaves the ball
    // tool itself.
    Strip().Click(TextId::Finish);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair);
    EXPECT_EQ(Engine().GetTotal(), 0);
}

TEST_F(VoidArea, AGivenUpOutlineLeavesNoStepAndTheBallAsItWas) {
    Command(CommandId::RemoveVoidArea);
    // Two corners only, so the outline is given up while still incomplete.
    OutlineVoid(10, 2);
    Strip().Click(TextId::Cancel);
    EXPECT_EQ(Engine().GetMode(), WorkMode::BallTool);
    EXPECT_EQ(Engine().GetToolID(), ToolType::SingleBall);
    EXPECT_EQ(Engine().GetControl().resumeMode, WorkMode::Idle);
    EXPECT_EQ(Engine().GetTotal(), 0);
    EXPECT_EQ(VoidTotal(), voids);
    EXPECT_EQ(Ball().GetEdgeTotal(), edges);

    // An area taught now is a step of the program again.
    Strip().Click(TextId::Finish);
    // With the resume mode back at idle, the same kind of area has to become a program step and
    // leave the ball's voids alone.
    Command(CommandId::MeasureArea);
    OutlineVoid(10);
    // An area that joins the program asks for its tolerance, so a dialog is expected here, where
    // the outlines for the ball had none.
    dialogs.Expect([](WindowDriver& tolerance) { tolerance.Ok(); });
    Strip().Click(TextId::Finish);
    ASSERT_EQ(Engine().GetTotal(), 1) << "the corners belong to the area";
    const CItem& area = *Engine().GetItem(0);
    EXPECT_EQ(area.m_wKind, StepKind::MeasureArea);
    const double pixel = Engine().GetControl().pixelX;
    // A step holds real units: ten pixels squared, times the pixel size squared. Corners left over
    // from the cancelled outline would change the shape and so the area.
    EXPECT_NEAR(area.m_dValue[0], 10 * pixel * 10 * pixel, 1e-6 * pixel * pixel);
    EXPECT_EQ(VoidTotal(), voids);
}

TEST_F(VoidArea, WaitsForTheSingleBallToolAndItsTools) {
    // Sets the mode directly, because leaving through Finish would also exchange the ball tool for
    // the crosshair.
    Engine().SetMode(WorkMode::Idle);
    EXPECT_TRUE(IsEnabled(CommandId::RemoveVoidArea)) << "idle, with the ball tool";
    Settings().tool.hide = true;
    EXPECT_FALSE(IsEnabled(CommandId::RemoveVoidArea)) << "with the tools hidden";
    // Shown again before the tool changes, so that the next refusal can only come from the tool.
    Settings().tool.hide = false;
    Engine().EditTool(ToolType::Circle);
    EXPECT_FALSE(IsEnabled(CommandId::RemoveVoidArea)) << "with another tool";
}

// The same ball on a machine whose settings make it prompt before teaching.
class GuardedVoidArea : public VoidArea {
protected:
    std::string Profile() const override { return "[System]\nCheck1=OPERATOR7\nCheck2=CHIEF7\n"; }
};

TEST_F(GuardedVoidArea, ARefusedTeachLeavesTheBallToolAsItWas) {
    // Cancelling the prompt refuses the teach after the command was given, so whatever the command
    // had prepared must be undone.
    dialogs.Expect([](WindowDriver& prompt) { prompt.Cancel(); });
    Command(CommandId::RemoveVoidArea);
    EXPECT_EQ(Engine().GetMode(), WorkMode::BallTool);
    EXPECT_EQ(Engine().GetToolID(), ToolType::SingleBall);
    EXPECT_EQ(Engine().GetControl().resumeMode, WorkMode::Idle)
        << "an area taught later would go to the ball";
    EXPECT_EQ(Ball().GetEdgeTotal(), edges);
}

}  // namespace
}  // namespace kep
