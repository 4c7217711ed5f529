/*
 * Checks the width tool on dark and bright stripes: the width and centre it measures, the figure
 * that its edge type selects, teaching, the wizard, and drawing at scale 2. StripeAcross makes the
 * part, Across lays the tool at an angle, ProcessTool measures, and Record reads the outcome from
 * the engine's current tool. The record holds widths in two units: m_dResult1 in pixels, and
 * m_dCenterZ, m_dResult2 and m_dResult3 in machine units. Tool sizes are half extents, so {50, 50}
 * covers 100 by 100 pixels.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "devbase/util/constants.h"
#include "engine/toolkinds/width/linewidth_tool.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kHere{21.0_mm, 8.0_mm};
constexpr double kPixel = 0.01_mm;

/// Crosses a tool that scans at `scanAngle`; its width is in pixels. A bright stripe is a gap in
/// an endless plate.
Part StripeAcross(PartPoint center, double width, double scanAngle, bool bright = false) {
    // The stripe's length, 1000 pixels, runs square to the scan, so it passes under all the scan
    // lines and its width lies along them.
    const double along = scanAngle + 90_deg;
    return bright ? Part{}.Window(center, 10.0_mm, width * kPixel, along)
                  : Part{}.Plate(center, 10.0_mm, width * kPixel, along);
}

class LinewidthTool : public testing::Test {
protected:
    LinewidthTool() { ws.StandAt(kHere.x + 0.6_mm, kHere.y - 0.3_mm); }

    CImageToolFeature& Across(PartPoint center, double scanAngle, ToolSize size = {50, 50}) {
        return PlaceToolOver(ws, ToolType::Linewidth, center, size, scanAngle);
    }
    const CTool& Record() { return *ws.engine.GetTool(); }

    Workstation ws;
};

TEST_F(LinewidthTool,
       MeasuresStripesToAFifthOfAPixelAlongAnAxisAndSixTenthsInAnyDirectionThroughARealLens) {
    struct Limits {
        double alongAxis, anyWay;
    };
    // In pixels, with one row for each of kRealCameras, which the loop below runs over.
    constexpr Limits kLimits[] = {{0.021, 0.49}, {0.055, 0.51}, {0.2, 0.56}};
    for (std::size_t camera = 0; camera < std::size(kRealCameras); ++camera) {
        UseCamera(ws, kRealCameras[camera]);
        std::mt19937 dice{11};
        std::uniform_real_distribution<double> within{-1.0, 1.0};
        // Even the widest stripe fits the 50 pixels of scan each way: half of 60, 14 off centre
        // and some 4 for the slant stay under 49.
        std::uniform_real_distribution<double> anyWidth{10.0, 60.0};
        double worstAlongAxis = 0.0, worstAnyWay = 0.0;
        for (int trial = 0; trial < 80; ++trial) {
            const bool alongAxis = trial < 40;
            // Halving the trial first gives an axis direction two trials running, an even one with
            // a dark stripe and an odd one with a bright: trials 2 and 3 both scan at 90 degrees.
            // With trial % 4, bright stripes would meet 90 and 270 degrees alone.
            const double scanAngle = alongAxis ? trial / 2 % 4 * 90_deg : trial * 7.3_deg;
            const double normal = scanAngle + 5_deg * within(dice);
            const PartPoint center = kHere + PartPoint{within(dice), within(dice)} * 0.1_mm;
            const double width = anyWidth(dice);
            const bool bright = trial % 2 == 1;
            ws.Place(StripeAcross(center, width, normal, bright));
            Across(kHere, scanAngle).SetPolarity(bright ? kBrightStripe : kDarkStripe);
            ASSERT_TRUE(ws.engine.ProcessTool()) << trial;

            // The mean of the two edges' slants is the same in pixels and in inches.
            const double error = std::max(std::abs(Record().m_dResult1 - width),
                                          std::abs(Record().m_dCenterZ / kPixel - width));
            double& worst = alongAxis ? worstAlongAxis : worstAnyWay;
            worst = std::max(worst, error);
            const EdgeStruct middle = SeenAt(ws, center);
            // The offset along the stripe's normal, with a minus because picture y runs down. An
            // offset along the stripe does not count, as nothing marks the middle of its length.
            const double offCenter = (Record().GetCenter() - middle).x * std::cos(normal) -
                                     (Record().GetCenter() - middle).y * std::sin(normal);
            EXPECT_LT(std::abs(offCenter), 0.5) << trial;
        }
        RecordProperty("worst_pixels " + std::to_string(camera),
                       testing::PrintToString(std::pair{worstAlongAxis, worstAnyWay}));
        EXPECT_LT(worstAlongAxis, kLimits[camera].alongAxis) << "camera " << camera;
        EXPECT_LT(worstAnyWay, kLimits[camera].anyWay) << "camera " << camera;
    }
}

TEST_F(LinewidthTool, GivesTheWidthItsEdgeTypeNamesAndTheExtremesInInches) {
    // A stripe 30 pixels wide with a notch 5 pixels deep and 8 long in its first edge.
    const double notchX = -15 * kPixel;
    // The window spans -20 to -10 pixels over the edge at -15, so 5 of its 10 pixels cut into the
    // stripe and leave 30 - 5 = 25.
    ws.Place(
        StripeAcross(kHere, 30, 0).Window(kHere + PartPoint{notchX, 0}, 10 * kPixel, 8 * kPixel));
    CImageToolFeature& tool = Across(kHere, 0);

    tool.SetEdgeType(WidthStatistic::Narrowest);
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_NEAR(Record().m_dResult1, 25.0, 0.05);
    const EdgeStruct notch = SeenAt(ws, kHere + PartPoint{notchX + 5 * kPixel, 0});
    // The centre reported lies on the notch's floor, at -10 pixels, and may be anywhere along its
    // 8 pixels, hence 4 either side of the middle.
    EXPECT_NEAR(Record().m_dCenterX, notch.x, 0.05);
    EXPECT_NEAR(Record().m_dCenterY, notch.y, 4.0);
    EXPECT_NEAR(Record().m_dResult2, 25.0 * kPixel, 0.05 * kPixel);
    EXPECT_NEAR(Record().m_dResult3, 30.0 * kPixel, 0.05 * kPixel);
    EXPECT_EQ(Record().GetEdgeTotal(), 100) << "50 scan lines, both ways";

    tool.SetEdgeType(WidthStatistic::Widest);
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_NEAR(Record().m_dResult1, 30.0, 0.05);

    tool.SetEdgeType(3);
    ASSERT_TRUE(ws.engine.ProcessTool());
    // Edge type 3 leaves the pixel width at 0 and the point list empty, while the widths in
    // machine units are still filled.
    EXPECT_EQ(Record().m_dResult1, 0.0);
    EXPECT_EQ(Record().GetEdgeTotal(), 0);
    EXPECT_EQ(ws.engine.GetToolEdgeTotal(), 0);
    // About 4 of the 50 scan lines cross the notch, so a mean would be 30 - 5 * 4 / 50 = 29.6.
    EXPECT_GT(Record().m_dCenterZ, 29.0 * kPixel);
    EXPECT_LT(Record().m_dCenterZ, 30.0 * kPixel);
    EXPECT_NEAR(Record().m_dResult2, 25.0 * kPixel, 0.05 * kPixel);
}

TEST_F(LinewidthTool, FailsWithoutBothEdgesAndKeepsNoPointsOfTheLastPart) {
    ws.Place(StripeAcross(kHere, 30, 0));
    CImageToolFeature& tool = Across(kHere, 0);
    ASSERT_TRUE(ws.engine.ProcessTool());
    const double width = Record().m_dResult1;

    // Only the second edge lies under the scan lines.
    ws.Place(StripeAcross(kHere - PartPoint{40 * kPixel, 0}, 30, 0));
    // The edges are now at -55 and -25 pixels, and the scan starts at -50.
    EXPECT_FALSE(ws.engine.ProcessTool());
    EXPECT_EQ(tool.GetEdgeTotal(), 0);
    EXPECT_EQ(ws.engine.GetToolEdgeTotal(), 0);
    // The last width survives a failure although the points do not, so a reader must go by what
    // ProcessTool returns.
    EXPECT_EQ(Record().m_dResult1, width);

    ws.Place(Part{});
    EXPECT_FALSE(ws.engine.ProcessTool());
}

TEST_F(LinewidthTool, TeachesItselfAcrossAStripeWhereTheLastToolLay) {
    ws.Place(StripeAcross(kHere, 24, 60_deg));
    PlaceToolOver(ws, ToolType::Edge, kHere, {30, 30});
    ws.engine.EnableToolAutoTeach(true);
    ASSERT_TRUE(ws.engine.EditTool(ToolType::Linewidth));
    ws.engine.EnableToolAutoTeach(false);

    const double turn = DirectionToRadians(ws.engine.GetToolDirection());
    // A width is the same from either side, so 60 and 240 degrees both pass.
    EXPECT_NEAR(std::remainder(turn - 60_deg, kPi), 0.0, 2_deg);
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_NEAR(Record().m_dResult1, 24.0, 0.5);
}

TEST_F(LinewidthTool, TeachTurnsItAcrossAnotherStripeNarrowerThanItsLastWidth) {
    for (const double turned : {0_deg, 30_deg, 90_deg}) {
        SCOPED_TRACE(turned);
        // Each round first measures a stripe of 60 pixels at 60 degrees, so teaching starts from a
        // width and an angle that no longer fit.
        ws.Place(StripeAcross(kHere, 60, 60_deg));
        Across(kHere, 60_deg, {50, 30});
        ASSERT_TRUE(ws.engine.ProcessTool());
        ASSERT_NEAR(Record().m_dResult1, 60.0, 0.3);

        ws.Place(StripeAcross(kHere, 40, turned));
        ws.engine.SetTeachSelection({.direction = true});
        ASSERT_TRUE(ws.engine.TeachTool());
        const double turn = DirectionToRadians(ws.engine.GetToolDirection());
        EXPECT_NEAR(std::remainder(turn - turned, kPi), 0.0, 1_deg);
        // The edges of a 40-pixel stripe are 20 from its middle, so more than 30 leaves 10 to
        // spare.
        EXPECT_GT(ws.engine.GetToolSize().x, 30) << "its scan lines reach both edges";
        ASSERT_TRUE(ws.engine.ProcessTool());
        EXPECT_NEAR(Record().m_dResult1, 40.0, 0.3);
    }
}

TEST_F(LinewidthTool, IsLaidByTheWizardFromOneEdgeToTheOther) {
    ws.engine.EnableToolAutoTeachPlus(false);
    MarkForWizard(ws, {{100, 200}, {160, 120}});
    ASSERT_TRUE(ws.engine.CanDoWizardTool(ToolType::Linewidth));
    ASSERT_TRUE(ws.engine.DoToolWizard(ToolType::Linewidth));
    EXPECT_EQ(ws.engine.GetToolPos(), (Point{130, 160}));
    // The marks are 60 across and 80 up, so 100 apart. The scan runs 100 each way from the middle,
    // 50 past either mark, and the other half extent is half the distance.
    EXPECT_EQ(ws.engine.GetToolSize(), (ToolSize{100, 50}));
    // Picture y falls from 200 to 120, which is upwards, so the angle is positive: 53.13 / 45 =
    // 1.18.
    EXPECT_NEAR(ws.engine.GetToolDirection(), std::atan2(80.0, 60.0) / (kPi / 4), 1e-12);

    MarkForWizard(ws, {{200, 300}, {120, 300}});
    ASSERT_TRUE(ws.engine.DoToolWizard(ToolType::Linewidth));
    EXPECT_EQ(ws.engine.GetToolDirection(), kHalfTurn);

    MarkForWizard(ws, {{300, 250}, {10, 10}, {20, 20}});
    EXPECT_FALSE(ws.engine.CanDoWizardTool(ToolType::Linewidth));
    // CanDoWizardTool refuses three marks, yet DoToolWizard goes by the first alone: it moves the
    // tool there and keeps the size of 80 by 40 and the half turn from the step before.
    ASSERT_TRUE(ws.engine.DoToolWizard(ToolType::Linewidth));
    EXPECT_EQ(ws.engine.GetToolPos(), (Point{300, 250}));
    EXPECT_EQ(ws.engine.GetToolSize(), (ToolSize{80, 40}));
    EXPECT_EQ(ws.engine.GetToolDirection(), kHalfTurn);

    ws.engine.ClearToolWizard();
    EXPECT_FALSE(ws.engine.DoToolWizard(ToolType::Linewidth));
}

TEST_F(LinewidthTool, IsHandledDrawnAndScannedInOnePlaceWhenTurnedAtScale2) {
    constexpr double kAngle = 30_deg;
    constexpr ToolSize kSize{70, 35};
    const PartPoint center = SeenThere(ws, {300, 250});
    const auto at = [&](double along, double left) {
        return center + PartPoint{along, left}.Turned(kAngle) * kPixel;
    };
    const auto onScreen = [&](double along, double left) {
        return RoundToPixel(2 * SeenAt(ws, at(along, left)));
    };
    CImageToolFeature& tool = Across(center, kAngle, kSize);

    // The scan reaches nearly to both drawn ends and not beyond.
    for (const auto& [width, isInside] : {std::pair{124, true}, {148, false}}) {
        // The edges lie at half the width, 62 or 74, on either side of the drawn end at 70.
        ws.Place(StripeAcross(center, width, kAngle));
        EXPECT_EQ(ws.engine.ProcessTool(), isInside) << width;
    }

    ws.Place(StripeAcross(at(10, 0), 40, kAngle));
    ToolScreen screen{ws, 2.0};
    ASSERT_TRUE(ws.engine.ProcessTool());
    ws.engine.ShowTool();
    screen.Keep("linewidth_tool_turned");

    // Both edges are found from one drawn side to the other, short of an interval or two.
    const auto& points = tool.Get().m_pEdge;
    // The 35 points on the first edge, at -10, come before the 35 on the second, at 30. Both rows
    // run from the same side, so index 34 ends one and 35 starts the other.
    ASSERT_EQ(points.size(), 70u);
    EXPECT_LT(Distance(points.front(), SeenAt(ws, at(-10, -kSize.y))), 1.5);
    EXPECT_LT(Distance(points[34], SeenAt(ws, at(-10, kSize.y))), 3.0);
    EXPECT_LT(Distance(points[35], SeenAt(ws, at(30, -kSize.y))), 1.5);
    for (const int side : {-1, 1}) {
        EXPECT_TRUE(screen.IsMarked(onScreen(-40, side * kSize.y), 2));
        EXPECT_TRUE(screen.IsMarked(onScreen(side * kSize.x, 20), 2));
        EXPECT_TRUE(screen.IsMarked(onScreen(side * 50, 0), 1)) << "the scan axis";
        EXPECT_TRUE(ws.engine.IfToolMove(onScreen(side * (kSize.x - 1), side * (kSize.y - 1))));
        EXPECT_FALSE(ws.engine.IfToolMove(onScreen(0, side * (kSize.y + 4))));
        for (const int along : {0, kSize.x})
            EXPECT_TRUE(ws.engine.IfToolSize(onScreen(along, side * kSize.y)));
    }
    EXPECT_TRUE(ws.engine.IfPtInToolRotateRect(onScreen(-kSize.x, 0)));
    EXPECT_FALSE(ws.engine.IfPtInToolRotateRect(onScreen(kSize.x, 0)));
}

}  // namespace
}  // namespace kep
