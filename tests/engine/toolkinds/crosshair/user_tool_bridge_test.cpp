#include <gmock/gmock.h>

#include "engine/toolkinds/crosshair/crosshair_style.h"
#include "tests/kit/engine/image_tools.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

/// The sample tool measures between the points where its two slanted guides cross an edge. They
/// slope by one in two, so on a level edge 5 pixels below the anchors each lies 10 pixels outside.
class UserToolBridge : public testing::Test {
protected:
    UserToolBridge() {
        ws.StandAt(4.0_mm, 9.0_mm);
        ws.Place(Part{}.Edge(SeenThere(ws, {0, 95}), 0_deg));
        ws.engine.EditTool(ToolType::Crosshair);
        tool.SetEdgeType(CrosshairStyle::User);
        tool.SetSize({200, 80});
        tool.Move({150, 90});
    }

    Workstation ws;
    CImageToolFeature& tool = *ws.engine.GetToolFeature(ToolType::Crosshair);
};

TEST_F(UserToolBridge, HandsOverTheFrameUprightAndThePlaceEvenOfAHiddenTool) {
    ws.engine.EnableShowTool(false);
    tool.Move({250, 90});
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_NEAR(UserToolResult(0, 0), 220, 2);
    EXPECT_NEAR(tool.GetPos().x, 250, 1);
    EXPECT_EQ(tool.Get().GetCenter(), ToEdge(tool.GetPos()));
}

TEST_F(UserToolBridge, DrawsTheUsersLinesAndLetsTheirHandleBeDraggedAtScale2) {
    ToolScreen screen{ws, 2.0};
    ws.engine.ShowTool();
    screen.Keep("user_tool");
    EXPECT_TRUE(screen.IsMarked({2 * 150, 2 * 170}));
    EXPECT_TRUE(screen.IsMarked({2 * 350, 2 * 170}));
    EXPECT_FALSE(screen.IsMarked({2 * 20, 2 * 90}, 2)) << "no reticle";

    ASSERT_TRUE(ws.engine.IfToolSize({2 * 350, 2 * 90}));
    ws.engine.SizeToolScaled(Point{2 * 400, 2 * 90});
    EXPECT_EQ(tool.GetSize().x, 250);
    EXPECT_TRUE(ws.engine.IfToolSize({2 * 400, 2 * 90}));
}

// Far below the edge neither guide meets it: the tool fails and stays where the operator put it.
TEST_F(UserToolBridge, AToolThatFindsNoEdgeFailsAndKeepsItsPlace) {
    tool.Move({150, 300});
    tool.Get().m_dDirection = 1.0;
    const double result = UserToolResult(0, 0);
    EXPECT_FALSE(ws.engine.ProcessTool());
    EXPECT_EQ(tool.GetPos(), (Point{150, 300}));
    EXPECT_EQ(tool.GetSize(), (ToolSize{200, 80}));
    EXPECT_EQ(tool.Get().m_dDirection, 1.0);
    EXPECT_EQ(UserToolResult(0, 0), result);
}

}  // namespace
}  // namespace kep
