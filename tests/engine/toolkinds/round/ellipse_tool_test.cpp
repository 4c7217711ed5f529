/*
 * Measures drawn ovals with the ellipse tool and compares centre, axes and turn with the figures
 * they were drawn from. A part goes into a simulated workstation, the tool is laid over it as a
 * ring of rays, and `ProcessTool` leaves the full axes in `m_dResult1` and `m_dResult2`, in
 * millimetres, and the turn in `m_dResult3`, in radians. Sizes are mostly written in pixels and
 * turned into millimetres through `kPixel`. Further tests cover the taught step, failed fits, the
 * wizard that places the ring from marks, and the drawing on the screen.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "devbase/util/constants.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kStage{-4.0_mm, 9.0_mm};
constexpr Point kMiddle{320, 240};
constexpr double kPixel = 0.01_mm;

class EllipseTool : public testing::Test {
protected:
    // The stage is moved before a test body runs, because `Oval` converts image points to places
    // on the part through the workstation's state.
    EllipseTool() { ws.StandAt(kStage.x, kStage.y); }

    /// An opening, given in pixels; its length lies at `angle` from the image's x axis.
    Part Oval(EdgeStruct center, double length, double width, double angle) {
        return Part{}.Ellipse(SeenThere(ws, center), length * kPixel, width * kPixel, angle);
    }
    const CTool& Record() { return *ws.engine.GetTool(); }

    Workstation ws;
};

TEST_F(EllipseTool, MeasuresAnOvalOf160By100ToHalfAPixelThroughARealLens) {
    struct Limits {
        double center, axis, angle;
    };
    // Row n belongs to `kRealCameras[n]`, so a camera added there needs a row here, or the lookup
    // below runs past the end. Centre and axis limits are in pixels, the angle in radians.
    constexpr Limits kLimits[] = {{0.045, 0.18, 0.0013}, {0.07, 0.22, 0.0018}, {0.2, 0.5, 0.0031}};
    for (std::size_t camera = 0; camera < std::size(kRealCameras); ++camera) {
        UseCamera(ws, kRealCameras[camera]);
        // Seeded anew for each camera, so that all of them see the same 40 ovals and their errors
        // can be compared.
        std::mt19937 dice{3};
        std::uniform_real_distribution<double> within{-1.0, 1.0};
        std::uniform_real_distribution<double> anyAngle{0.0, kPi};
        double worstCenter = 0.0, worstAxis = 0.0, worstAngle = 0.0;
        for (int trial = 0; trial < 40; ++trial) {
            // Up to 3 pixels off the middle on either axis, and at fractions of a pixel. Braces
            // fix the order of the two draws, x before y; the arguments of a plain function call
            // could be drawn in either order.
            const EdgeStruct center =
                ToEdge(kMiddle) + 3.0 * EdgeStruct{within(dice), within(dice)};
            const double angle = anyAngle(dice);
            const Part oval = Oval(center, 160, 100, angle);
            // Odd trials show the oval as drawn and even ones its inverse, so edges of both
            // polarities count towards the worst errors.
            ws.Place(trial % 2 ? oval : oval.Inverted());
            ws.engine.EditTool(ToolType::Ellipse);
            ws.engine.ResetTool();
            ASSERT_TRUE(ws.engine.ProcessTool()) << trial;

            worstCenter = std::max(worstCenter, Distance(Record().GetCenter(), center));
            // Back from millimetres to pixels: a result of 1.6 mm divided by 0.01 mm gives 160.
            worstAxis = std::max({worstAxis, std::abs(Record().m_dResult1 / kPixel - 160),
                                  std::abs(Record().m_dResult2 / kPixel - 100)});
            // An oval looks the same after half a turn, so angles are compared modulo pi. For an
            // oval at 0.0005 a result of 3.1406 differs by 3.1401, which the remainder brings to
            // an error of about 0.0015.
            worstAngle =
                std::max(worstAngle, std::abs(std::remainder(Record().m_dResult3 - angle, kPi)));
        }
        RecordProperty("errors " + std::to_string(camera),
                       testing::PrintToString(std::vector{worstCenter, worstAxis, worstAngle}));
        const Limits& limit = kLimits[camera];
        EXPECT_LT(worstCenter, limit.center) << "camera " << camera;
        EXPECT_LT(worstAxis, limit.axis) << "camera " << camera;
        EXPECT_LT(worstAngle, limit.angle) << "camera " << camera;
    }
}

// Pixels here are 0.01 mm wide but 0.0086 mm high, so a length covers more pixels upright than
// lying: 0.8 mm is 80 pixels across and 93 upwards. The ring's outer radius of 115 leaves room for
// that, and for the oval lying a few pixels off the ring's centre.
TEST(EllipseToolOptics, CentresAnOvalSeenThroughOblongPixels) {
    constexpr PartPoint kCenter{2.03_mm, -1.02_mm};
    Workstation ws{Part{}.Ellipse(kCenter, 1.6_mm, 1.0_mm, 20_deg),
                   {.optics = {.pixelHeight = 0.0086_mm}}};
    ws.Control().showRatio = true;
    ws.StandAt(2.0_mm, -1.0_mm);
    PlaceToolOver(ws, ToolType::Ellipse, {2.0_mm, -1.0_mm}, {20, 115});
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_LT(Distance(ws.engine.GetTool()->GetCenter(), SeenAt(ws, kCenter)), 0.1);
    EXPECT_NEAR(ws.engine.GetTool()->m_dResult1, 1.6_mm, 0.25 * kPixel);
    EXPECT_NEAR(ws.engine.GetTool()->m_dResult2, 1.0_mm, 0.25 * kPixel);
    EXPECT_NEAR(ws.engine.GetEdgePos(kAxisY), kCenter.y, 0.1 * kPixel);
}

TEST(EllipseToolStep, DrawsTheOvalItFoundWithItsSemiAxesAndItsTurnOnTheStage) {
    // Turned from the stage's x towards its y, which the picture shows upwards.
    constexpr PartPoint kCenter{2.03_mm, -1.02_mm};
    constexpr double kTurn = 20_deg;
    Workstation ws{Part{}.Ellipse(kCenter, 1.6_mm, 1.0_mm, kTurn)};
    ws.StandAt(2.0_mm, -1.0_mm);
    PlaceToolOver(ws, ToolType::Ellipse, {2.0_mm, -1.0_mm}, {20, 115});
    const CItem& step = ws.TeachActiveTool();
    CDPoint figure;
    figure.GetDraw(2, step);
    EXPECT_EQ(step.m_Draw.m_wType, EntityType::Ellipse);
    // The drawing keeps semi-axes, the short one first, while the tool's results are full axes
    // with the long one first: 1.0 mm becomes 0.5 and 1.6 mm becomes 0.8. The third number is the
    // turn, not a height.
    EXPECT_NEAR(figure.x, 0.5_mm, 0.15 * kPixel);  // across the long axis
    EXPECT_NEAR(figure.y, 0.8_mm, 0.15 * kPixel);
    EXPECT_NEAR(figure.z, kTurn, 0.002);
}

TEST_F(EllipseTool, FailsWithTooFewPointsToFitAndKeepsItsLastAxes) {
    ws.Place(Oval(ToEdge(kMiddle), 160, 100, 0));
    ws.engine.EditTool(ToolType::Ellipse);
    CImageToolFeature& tool = *ws.engine.GetActiveTool();
    ASSERT_TRUE(ws.engine.ProcessTool());
    const double major = Record().m_dResult1;

    tool.SetAngle({0.0, 0.2});  // Five rays, two degrees apart.
    EXPECT_FALSE(ws.engine.ProcessTool());
    // A failed fit leaves no edge points behind, neither in the tool nor in the engine's count,
    // while the axis of the last good run stays exactly as it was.
    EXPECT_EQ(tool.GetEdgeTotal(), 0);
    EXPECT_EQ(ws.engine.GetToolEdgeTotal(), 0);
    EXPECT_EQ(Record().m_dResult1, major);

    // With the full turn restored, the blank part is the only cause left for the next failure.
    tool.SetAngle({0.0, kFullTurn});
    ws.Place(Part{});
    EXPECT_FALSE(ws.engine.ProcessTool());
}

TEST_F(EllipseTool, TheWizardLaysTheRingOverTheDiameterBetweenTwoMarks) {
    ws.Place(Oval({130, 100}, 60, 40, 0));
    MarkForWizard(ws, {{100, 100}, {160, 100}});
    ASSERT_TRUE(ws.engine.DoToolWizard(ToolType::Ellipse));
    EXPECT_EQ(ws.engine.GetToolPos(), (Point{130, 100}));
    // The marks lie 60 pixels apart, which gives a radius of 30 about (130, 100). The ring reaches
    // half a radius to either side, from 15 to 45, and so also takes in the oval's short semi-axis
    // of 20.
    EXPECT_EQ(ws.engine.GetToolSize(), (ToolSize{15, 45}));
    EXPECT_EQ(ws.engine.GetActiveTool()->GetAngle(), (ToolAngles{0.0, kFullTurn}));
}

// Near the border of the 640 by 480 image the radii tried from one mark stay below half its
// distance from the border, 10 pixels less on the right and at the bottom: 12 pixels in from the
// left or the top (22 from the right), only a radius of 5 is tried, 10 pixels in none.
TEST_F(EllipseTool, TheWizardFromOneMarkLooksForNoRingReachingPastTheBorder) {
    // Only the first entry spells out `std::pair`; it fixes the type of the list, and the other
    // entries convert to it.
    for (const auto& [mark, found] : {std::pair{Point{12, 240}, true},
                                      {Point{10, 240}, false},
                                      {Point{320, 12}, true},
                                      {Point{320, 10}, false},
                                      {Point{640 - 22, 240}, true},
                                      {Point{640 - 20, 240}, false}}) {
        // A hole of radius 5, the one size that can be tried here. Even 10 pixels from the border
        // it spans 5 to 15 and lies wholly in the picture, so a miss comes from the limit on the
        // radii and not from a hole cut off.
        ws.Place(Oval(ToEdge(mark), 10, 10, 0));
        ws.engine.EditTool(ToolType::Ellipse);
        MarkForWizard(ws, {mark});
        EXPECT_EQ(ws.engine.DoToolWizard(ToolType::Ellipse), found) << mark.x << ", " << mark.y;
        if (found) {
            // The teach after the wizard may centre it on the small hole found.
            EXPECT_LE(Distance(ToEdge(ws.engine.GetToolPos()), ToEdge(mark)), 1.5);
        }
    }
}

TEST_F(EllipseTool, DrawsTheOvalItFoundOnceTurnedAsItLies) {
    constexpr double kAngle = 30_deg;
    const EdgeStruct center{300, 250};
    ws.Place(Oval(center, 160, 100, kAngle));
    ToolScreen screen{ws, 2.0};
    PlaceTool(ws, ToolType::Ellipse, {{300, 250}, {20, 100}});
    const auto onScreen = [&](double along, double across) {
        // Image y grows downwards, hence the minus sign for a turn that looks anticlockwise. The
        // end of the long axis, 80 along, is offset by (69.3, -40) and lands at (738.6, 420) on
        // the screen, which is magnified twice.
        const EdgeStruct offset{along * std::cos(kAngle) + across * std::sin(kAngle),
                                across * std::cos(kAngle) - along * std::sin(kAngle)};
        return RoundToPixel(2 * (center + offset));
    };
    ASSERT_TRUE(ws.engine.ProcessTool());
    // Clears what placing and running the tool may have drawn, so that the marks checked below
    // come from `ShowTool` alone.
    screen.Wipe();
    ws.engine.ShowTool();
    screen.Keep("ellipse_tool");
    for (const int side : {-1, 1}) {
        EXPECT_TRUE(screen.IsMarked(onScreen(side * 80, 0), 1));
        EXPECT_TRUE(screen.IsMarked(onScreen(0, side * 50), 1));
        // 65 is the mean of the semi-axes 80 and 50, where a circle of the oval's mean radius
        // would cross the long axis.
        EXPECT_FALSE(screen.IsMarked(onScreen(side * 65, 0), 2)) << "no circle";
    }

    screen.Wipe();
    ws.engine.ShowTool();
    EXPECT_FALSE(screen.IsMarked(onScreen(0, 50), 1)) << "a result is drawn once";
}

}  // namespace
}  // namespace kep
