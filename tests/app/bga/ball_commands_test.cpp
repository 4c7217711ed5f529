// The commands that measure balls where the operator clicks on the image, until chosen again.

#include <gmock/gmock.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/document/document.h"
#include "app/imageview/image_view.h"
#include "app/ui/commands/command_router.h"
#include "app/views/ball_readout.h"
#include "ball_machine.h"
#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/core/machine/machine_model.h"
#include "engine/core/records/result.h"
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

/// Where the image view shows the image pixel nearest to (x, y).
Point ClientOf(const CImageView& view, double x, double y) {
    return {view.ImageToClientX(round_to_int(x)), view.ImageToClientY(round_to_int(y))};
}

/// The client pixels of the image view that carry a mark once it has drawn everything anew. The
/// video is grey, so a pixel with colour is a mark.
std::vector<Point> PaintedMarks(CImageView& view) {
    QApplication::processEvents();
    view.Invalidate();
    view.Client().repaint();
    const Picture shown = view.Window().Client().ToPicture();
    std::vector<Point> marks;
    for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x) {
            const Color color = shown.ColorAt(x, y);
            if (color.red != color.green || color.green != color.blue)
                marks.push_back({x, y});
        }
    }
    return marks;
}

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
    /// pixels.
    static std::vector<double> MarkDistances(const CTool& ball) {
        CImageView& view = *Doc().FindView<CImageView>();
        const double zoom = view.Layout().zoom;
        const Point centre = ClientOf(view, ball.m_dCenterX, ball.m_dCenterY);
        std::vector<double> distances;
        for (const Point mark : PaintedMarks(view))
            distances.push_back(std::hypot(mark.x - centre.x, mark.y - centre.y) / zoom);
        return distances;
    }
};

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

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

/// A ball of the nominal size and, beside it, one too small.
class BallGridCommands : public BallMachine {
protected:
    static constexpr PartPoint kSmallBall{kBall.x + 1.5_mm, kBall.y};

    void SetUp() override {
        StartOver(Part{}
                      .Disc(kBall, kBallDiameter)
                      .Shaded(120)
                      .Disc(kSmallBall, kBallDiameter - 0.1_mm)
                      .Shaded(120),
                  kBall);
        CONTROL_STRUCT& control = Engine().GetControl();
        control.defaultNominal = kBallDiameter;
        control.defaultPlus = control.defaultMinus = 0.05_mm;
    }
};

TEST_F(BallGridCommands, TheMeasuredBallsStayDrawnOnTheImage) {
    Window().Command(CommandId::MeasureBallGrid);
    ASSERT_EQ(Engine().GetToolID(), ToolType::BallGrid);
    ClickImage(ImageCentre());
    ASSERT_EQ(Engine().GetPointArraySize(), 2);
    const CResult* good = Engine().GetPointArray(0);
    const CResult* small = Engine().GetPointArray(1);
    if (!good->Passed())
        std::swap(good, small);
    ASSERT_TRUE(good->Passed());
    ASSERT_FALSE(small->Passed());
    EXPECT_EQ(static_cast<int>(small->m_wUnit), 1) << "the first failure";

    CImageView& view = *Doc().FindView<CImageView>();
    const int arm = round_to_int(10 * view.Layout().zoom);
    const Point cross = ClientOf(view, good->m_dPos[0], good->m_dPos[1]);
    const Point number = ClientOf(view, small->m_dPos[0], small->m_dPos[1]);
    // New frames and every update paint the view again; the balls are still to be seen.
    for (int paint = 0; paint < 3; ++paint) {
        int onCross = 0;
        int inNumber = 0;
        for (const Point mark : PaintedMarks(view)) {
            const Point fromCross = mark - cross;
            const Point fromNumber = mark - number;
            if ((fromCross.x == 0 || fromCross.y == 0) && std::abs(fromCross.x) <= arm &&
                std::abs(fromCross.y) <= arm)
                ++onCross;
            else if (fromNumber.x >= 0 && fromNumber.x < 20 && fromNumber.y >= 0 &&
                     fromNumber.y < 30)
                ++inNumber;
            else
                ADD_FAILURE() << "a mark at " << mark.x << ", " << mark.y << ", paint " << paint;
        }
        // Two strokes through the centre, each 2 arms long.
        EXPECT_GT(onCross, 3 * arm) << "the ball in tolerance is crossed, paint " << paint;
        EXPECT_GT(inNumber, 5) << "the failed ball shows its number, paint " << paint;
    }
}

/// Two rows of three balls 1.5 mm apart about the middle of the image, of the nominal size but
/// for one of 0.6 mm in the first row's first place and none in its last.
class BallGridPlaces : public BallMachine {
protected:
    void SetUp() override {
        Part part;
        for (const double y : {0.75_mm, -0.75_mm}) {
            for (const double x : {-1.5_mm, 0.0, 1.5_mm}) {
                const bool first = y > 0;
                if (first && x > 0)
                    continue;
                part =
                    part.Disc({kBall.x + x, kBall.y + y}, first && x < 0 ? 0.6_mm : kBallDiameter)
                        .Shaded(120);
            }
        }
        StartOver(part, kBall);
        CONTROL_STRUCT& control = Engine().GetControl();
        control.defaultNominal = kBallDiameter;
        control.defaultPlus = control.defaultMinus = 0.05_mm;
        control.SetUnit(LengthUnit::Millimetre);
    }

    static std::vector<std::string> Listed() {
        std::vector<std::string> lines;
        for (const ReadoutText& text :
             MakeBallReadout(Engine(), MachineModel{30, 10}, 400, {7, 16}).texts)
            lines.push_back(text.text);
        return lines;
    }
};

// The small ball is listed among the failures where it stands, and the empty place, which an
// array may leave by design, is not listed; a click between the balls finds none to size the
// others by and says so.
TEST_F(BallGridPlaces, AFailingBallIsListedAndAClickBesideThemSaysSo) {
    Window().Command(CommandId::MeasureBallGrid);
    ClickImage(ImageCentre() + Point{0, 75});
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
    ASSERT_EQ(Engine().GetPointArraySize(), 5);
    int passed = 0;
    for (int index = 0; index < 5; ++index)
        passed += Engine().GetPointArray(index)->Passed();
    EXPECT_EQ(passed, 4);
    EXPECT_THAT(Listed(), ElementsAre(testing::MatchesRegex("1  : 0\\.(59|60).*")));
    Window().Screenshot("ball_grid_places");

    ClickImage(ImageCentre() + Point{75, 0});
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Run tool failed"));
    EXPECT_EQ(Engine().GetPointArraySize(), 0);
    EXPECT_THAT(Listed(), IsEmpty());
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
