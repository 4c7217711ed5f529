// The commands that measure balls where the operator clicks on the image, until chosen again.

#include <gmock/gmock.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "app/document/document.h"
#include "app/imageview/image_view.h"
#include "app/ui/commands/command_router.h"
#include "ball_machine.h"
#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/view_window.h"
#include "sim/literals.h"

namespace kep {
namespace {

constexpr PartPoint kBall{-3.0_mm, 2.0_mm};
/// 80 pixels of the simulated camera's 0.01 mm.
constexpr double kBallDiameter = 0.8_mm;

class BallCommands : public BallMachine {
protected:
    void SetUp() override { StartOver(Part{}.Disc(kBall, kBallDiameter).Shaded(120), kBall); }

    static int EdgesOf(ToolType type) {
        return Engine().GetToolFeature(type)->Get().GetEdgeTotal();
    }

    /// Which of the three ball commands carry the check mark.
    std::vector<bool> Checks() {
        app.Commands().Refresh();
        return {app.Commands().IsChecked(CommandId::MeasureBall),
                app.Commands().IsChecked(CommandId::MeasureBallGrid),
                app.Commands().IsChecked(CommandId::BallCalibration)};
    }

    /// How far each marked pixel of the image view lies from the ball's fitted centre, in image
    /// pixels. The video is grey, so a pixel with colour is a mark.
    static std::vector<double> MarkDistances(const CTool& ball) {
        CImageView& view = *Doc().FindView<CImageView>();
        QApplication::processEvents();
        view.Client().repaint();
        const Picture shown = view.Window().Client().ToPicture();
        const double zoom = view.Layout().zoom;
        const double centreX = view.ImageToClientX(round_to_int(ball.m_dCenterX));
        const double centreY = view.ImageToClientY(round_to_int(ball.m_dCenterY));
        std::vector<double> distances;
        for (int y = 0; y < shown.Height(); ++y) {
            for (int x = 0; x < shown.Width(); ++x) {
                const Color color = shown.ColorAt(x, y);
                if (color.red != color.green || color.green != color.blue)
                    distances.push_back(std::hypot(x - centreX, y - centreY) / zoom);
            }
        }
        return distances;
    }
};

using testing::ElementsAre;

TEST_F(BallCommands, BallMeasuresWhereTheOperatorClicksUntilItIsChosenAgain) {
    EXPECT_THAT(Checks(), ElementsAre(false, false, false));
    Window().Command(CommandId::MeasureBall);
    EXPECT_EQ(Engine().GetMode(), WorkMode::BallTool);
    EXPECT_EQ(Engine().GetToolID(), ToolType::SingleBall);
    EXPECT_TRUE(Strip().IsShown(TextId::Finish)) << "the ball controls";
    EXPECT_THAT(Checks(), ElementsAre(true, false, false));

    ClickImage(ImageCentre());
    const CTool& ball = Engine().GetToolFeature(ToolType::SingleBall)->Get();
    EXPECT_GT(ball.GetEdgeTotal(), 0);
    EXPECT_NEAR(ball.m_dWork, kBallDiameter / 2 / Engine().GetControl().pixelX, 2)
        << "the radius in pixels";
    EXPECT_EQ(Engine().GetMode(), WorkMode::BallTool) << "for the next ball";
    Window().Screenshot("ball_tool");

    Window().Command(CommandId::MeasureBall);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair);
    EXPECT_FALSE(Strip().IsShown(TextId::Finish));
    EXPECT_THAT(Checks(), ElementsAre(false, false, false));
}

TEST_F(BallCommands, TheMeasuredBallStaysDrawnOnTheImage) {
    // The edge points are crosses with arms of two pixels.
    constexpr double kCrossReach = 2 * std::numbers::sqrt2;
    Window().Command(CommandId::MeasureBall);
    ClickImage(ImageCentre());
    const CTool& ball = Engine().GetToolFeature(ToolType::SingleBall)->Get();
    ASSERT_GT(ball.GetEdgeTotal(), 0);
    const double radius = ball.m_dWork;
    const double zoom = Doc().FindView<CImageView>()->Layout().zoom;

    // New frames and every update paint the view again; the ball is still to be seen.
    for (int paint = 0; paint < 3; ++paint) {
        const std::vector<double> distances = MarkDistances(ball);
        const auto onRing = std::ranges::count_if(
            distances, [&](double distance) { return std::abs(distance - radius) <= kCrossReach; });
        // A closed line of pixels that touch at their corners takes about 4 sqrt(2) r of them.
        EXPECT_GT(onRing, 5 * radius * zoom) << "paint " << paint;
        EXPECT_EQ(onRing, std::ssize(distances)) << "nothing but the circle and its points";
    }
}

TEST_F(BallCommands, AnotherBallCommandChangesTheToolAndDropsTheBallMeasuredBefore) {
    Window().Command(CommandId::MeasureBall);
    ClickImage(ImageCentre());
    ASSERT_GT(EdgesOf(ToolType::SingleBall), 0);

    Window().Command(CommandId::MeasureBallGrid);
    EXPECT_EQ(Engine().GetMode(), WorkMode::BallTool);
    EXPECT_EQ(Engine().GetToolID(), ToolType::BallGrid);
    EXPECT_EQ(EdgesOf(ToolType::BallGrid), 0);
    EXPECT_EQ(EdgesOf(ToolType::SingleBall), 0) << "the last ball's points are not drawn again";
    EXPECT_TRUE(Strip().IsShown(TextId::Finish));
    EXPECT_THAT(Checks(), ElementsAre(false, true, false));

    Window().Command(CommandId::BallCalibration);
    EXPECT_EQ(Engine().GetToolID(), ToolType::BallCalibration);
    EXPECT_THAT(Checks(), ElementsAre(false, false, true));
    // The strip's Finish ends the ball tool as the command would.
    Strip().Click(TextId::Finish);
    EXPECT_EQ(Engine().GetMode(), WorkMode::Idle);
    EXPECT_EQ(Engine().GetToolID(), ToolType::Crosshair);
    EXPECT_THAT(Checks(), ElementsAre(false, false, false));
}

TEST_F(BallCommands, WaitForAnIdleEngineOrTheBallTool) {
    for (const WorkMode mode : {WorkMode::Teach, WorkMode::Run, WorkMode::Pick}) {
        Engine().SetMode(mode);
        EXPECT_FALSE(IsEnabled(CommandId::MeasureBall)) << static_cast<int>(mode);
        EXPECT_FALSE(IsEnabled(CommandId::BallCalibration)) << static_cast<int>(mode);
    }
    Engine().SetMode(WorkMode::Idle);
    EXPECT_TRUE(IsEnabled(CommandId::MeasureBallGrid));
}

}  // namespace
}  // namespace kep
