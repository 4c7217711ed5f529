#include <gmock/gmock.h>

#include "engine/toolkinds/crosshair/crosshair_style.h"
#include "tests/kit/engine/image_tools.h"
#include "userext/user_tool.h"

namespace kep {
namespace {

/// The sample tool measures between the points where its two slanted guides cross an edge. They
/// slope by one in two, so on a level edge 5 pixels below the anchors each lies 10 pixels outside.
CImageToolFeature& PlaceUserTool(Workstation& ws) {
    ws.StandAt(4.0_mm, 9.0_mm);
    ws.Place(Part{}.Edge(SeenThere(ws, {0, 95}), 0_deg));
    ws.engine.EditTool(ToolType::Crosshair);
    CImageToolFeature& tool = *ws.engine.GetToolFeature(ToolType::Crosshair);
    tool.SetEdgeType(CrosshairStyle::User);
    tool.SetSize({200, 80});
    tool.Move({150, 90});
    return tool;
}

class UserToolBridge : public testing::Test {
protected:
    Workstation ws;
    CImageToolFeature& tool = PlaceUserTool(ws);
};

/// A camera of 32 bits a pixel (blue, green, red and a spare byte), as some grabbers deliver.
class DeepCamera : public CSimCamera {
public:
    using CSimCamera::CSimCamera;
    int GetBits() const override { return 32; }
    bool FillBitmap(std::span<std::uint8_t> pixels, const Rect& area, int bits) override {
        depths.push_back(bits);
        return CSimCamera::FillBitmap(pixels, area, bits);
    }

    std::vector<int> depths;
};

TEST(UserToolBridgeOnADeepCamera, HandsTheFrameOverAt24BitsAPixel) {
    DeepCamera* camera = nullptr;
    Workstation ws{{}, {.beforeStart = [&](CEngine& engine) {
                       auto deep = std::make_unique<DeepCamera>(
                           *dynamic_cast<SimStage*>(engine.Motion()), Part{}, Optics{});
                       camera = deep.get();
                       engine.AssignVision(CameraSlot::Live, std::move(deep));
                   }}};
    CImageToolFeature& tool = PlaceUserTool(ws);
    tool.Move({250, 90});
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(ws.engine.ProcessTool());
        EXPECT_NEAR(UserToolResult(0, 0), 220, 2);
    }
    EXPECT_THAT(camera->depths, testing::ElementsAre(24, 24));
}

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
