#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "devbase/util/constants.h"
#include "devbase/util/numeric.h"
#include "engine/core/records/result.h"
#include "engine/toolkinds/ball/ball_grid.h"
#include "engine/toolkinds/ball/single_ball_tool.h"
#include "sim/sample_part.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kStage{7.0_mm, 3.0_mm};
constexpr double kPixel = 0.01_mm;

class BallTools : public testing::Test {
protected:
    BallTools() { ws.StandAt(kStage.x, kStage.y); }

    /// A dark ball on the bright stage, given in pixels.
    Part Ball(EdgeStruct center, double radius, Part part = {}) {
        return part.Disc(SeenThere(ws, center), 2 * radius * kPixel);
    }
    /// A void in it, brighter than the ball but darker than the stage.
    Part Void(Part ball, EdgeStruct center, double radius) {
        return ball.Hole(SeenThere(ws, center), 2 * radius * kPixel).Shaded(120);
    }
    CImageToolFeature& Tool(ToolType type, Point at) {
        ws.engine.EditTool(type);
        ws.engine.ResetTool();
        ws.engine.MoveTool(at);
        return *ws.engine.GetActiveTool();
    }
    const CTool& Record() { return *ws.engine.GetTool(); }
    /// The side tool's record after a run across the middle of the picture, `halfHeight` pixels
    /// above and below it.
    const CTool& SideToolOver(const Part& row, int halfHeight) {
        ws.Place(row);
        ws.engine.EditTool(ToolType::BgaSide);
        PlaceTool(ws, ToolType::BgaSide, {{320, 240}, {280, halfHeight}});
        EXPECT_TRUE(ws.engine.ProcessTool());
        return Record();
    }
    double DiameterInPixels() { return Record().m_dCenterZ / kPixel; }

    Workstation ws;
};

TEST_F(BallTools, TheSingleBallToolFindsItsBallAndTheShareOfItsVoids) {
    const EdgeStruct center{322.3, 236.6};
    constexpr double kRadius = 40.0;
    constexpr double kVoid = 6.0;
    ws.Place(Void(Void(Ball(center, kRadius), center + EdgeStruct{-15, 5}, kVoid),
                  center + EdgeStruct{14, -12}, kVoid));
    Tool(ToolType::SingleBall, {321, 238});
    ASSERT_TRUE(ws.engine.ProcessTool());

    EXPECT_NEAR(DiameterInPixels(), 2 * kRadius, 0.15);
    EXPECT_LT(Distance(Record().GetCenter(), center), 0.1);
    EXPECT_LT(Distance(ToEdge(ws.engine.GetToolPos()), center), 1.5) << "it moves onto the ball";
    EXPECT_NEAR(Record().m_dResult1, kRadius * kPixel, 0.15 * kPixel) << "a half axis";
    EXPECT_NEAR(Record().m_dResult2, kRadius * kPixel, 0.15 * kPixel);
    EXPECT_NEAR(Record().m_dWork, kRadius, 0.1);

    // The pixels that a void touches count, so the share lies up to a rim of one pixel above it.
    const double share = 2 * kVoid * kVoid / (kRadius * kRadius);
    const double rim = 2 * 2 * kVoid / (kRadius * kRadius);
    EXPECT_GT(Record().m_dResult3, share - rim / 2);
    EXPECT_LT(Record().m_dResult3, share + rim);
    const int voids = static_cast<int>(Record().m_dThreshold);
    EXPECT_NEAR(voids, share * std::numbers::pi * kRadius * kRadius,
                2 * 2 * std::numbers::pi * kVoid);
    EXPECT_EQ(Record().GetEdgeTotal(), 180 + voids) << "every edge point, then every void pixel";
    for (const EdgeStruct pixel : std::span{Record().m_pEdge}.last(voids))
        EXPECT_LT(std::min(Distance(pixel, center + EdgeStruct{-15, 5}),
                           Distance(pixel, center + EdgeStruct{14, -12})),
                  kVoid + 1);
}

TEST_F(BallTools, ABallWithoutVoidsKeepsAllItsEdgePoints) {
    ws.Place(Ball({320, 240}, 30));
    Tool(ToolType::SingleBall, {320, 240});
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_EQ(Record().m_dResult3, 0.0);
    EXPECT_EQ(Record().GetEdgeTotal(), 180);
    EXPECT_EQ(ws.engine.GetToolEdgeTotal(), 180);

    ws.Place(Part{});
    EXPECT_FALSE(ws.engine.ProcessTool());
    EXPECT_EQ(Record().GetEdgeTotal(), 0);
}

TEST_F(BallTools, TheCalibrationToolGivesTheDiameterInInchesAndInPixels) {
    const EdgeStruct center{318.6, 243.2};
    ws.Place(Ball(center, 40));
    Tool(ToolType::BallCalibration, RoundToPixel(center));
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_NEAR(Record().m_dResult3, 80.0, 0.15);
    EXPECT_NEAR(DiameterInPixels(), 80.0, 0.15);
    EXPECT_NEAR(Record().m_dResult1, 40 * kPixel, 0.15 * kPixel);
    EXPECT_EQ(ws.engine.GetToolSize().x, 2);
    // 15 pixels beyond where the edge begins, which lies within a few pixels inside it.
    EXPECT_GE(ws.engine.GetToolSize().y, 52);
    EXPECT_LE(ws.engine.GetToolSize().y, 55);
    EXPECT_EQ(ws.engine.GetToolPos(), RoundToPixel(center)) << "it does not move";
}

TEST_F(BallTools, TheCalibrationToolMeasuresThroughTheSimulatedMachinesOwnCamera) {
    const Optics optics = SampleOptics();
    UseCamera(ws, {optics.blurInFocus, optics.noise});
    for (const double radius : {15.0, 30.0, 60.0}) {
        const EdgeStruct center{318.6, 243.2};
        ws.Place(Ball(center, radius));
        Tool(ToolType::BallCalibration, RoundToPixel(center));
        ASSERT_TRUE(ws.engine.ProcessTool()) << radius;
        EXPECT_NEAR(Record().m_dResult3, 2 * radius, 0.15);
    }
}

// Through noise the first edge about the middle is the noise's, so the ring ends far inside the
// ball: what the rays find there is no contour, and a 60 pixel ball measured 22.
TEST_F(BallTools, TheCalibrationToolGivesNoDiameterOfANoisyRingInsideTheBall) {
    const EdgeStruct center{318.6, 243.2};
    ws.Place(Ball(center, 30));
    UseCamera(ws, kRealCameras[1]);
    Tool(ToolType::BallCalibration, RoundToPixel(center));
    EXPECT_FALSE(ws.engine.ProcessTool()) << Record().m_dResult3;
    EXPECT_EQ(ws.engine.GetToolEdgeTotal(), 0);
}

TEST_F(BallTools, TheBallToolMeasuresOneBallInItsRingAndStaysWhereItWas) {
    const EdgeStruct center{321.5, 238.5};
    ws.Place(Ball(center, 35));
    CImageToolFeature& tool = Tool(ToolType::Ball, {320, 240});
    tool.SetSize({20, 30});
    ASSERT_TRUE(ws.engine.ProcessTool());
    EXPECT_NEAR(DiameterInPixels(), 70.0, 0.15);
    EXPECT_LT(Distance(Record().GetCenter(), center), 0.1);
    EXPECT_NEAR(Record().m_dResult1, 70 * kPixel, 0.3 * kPixel) << "a whole axis";
    EXPECT_NEAR(Record().m_dResult2, 70 * kPixel, 0.3 * kPixel);
    EXPECT_EQ(ws.engine.GetToolPos(), (Point{320, 240}));
    EXPECT_EQ(ws.engine.GetToolSize(), (ToolSize{20, 30}));
}

/// Balls of 30 pixels on a pitch of 80, but for two that are too large and one too small.
class BallGrid : public BallTools {
protected:
    BallGrid() {
        ws.Control().defaultNominal = 30 * kPixel;
        ws.Control().defaultPlus = ws.Control().defaultMinus = 1.5 * kPixel;
        Part grid;
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                const EdgeStruct at{240.3 + 80 * column, 200.6 + 80 * row};
                grid = Ball(at, diameters[3 * row + column] / 2, grid);
                centers.push_back(at);
            }
        }
        ws.Place(grid);
    }

    void ExpectTheGrid(bool atFittedCentres) {
        ASSERT_EQ(ws.engine.GetPointArraySize(), 6);
        const std::vector<int> numbers{0, 1, 0, 0, 2, 3};
        for (int i = 0; i < 6; ++i) {
            const CResult& ball = *ws.engine.GetPointArray(i);
            EXPECT_NEAR(ball.m_dActual, diameters[i] * kPixel, 0.3 * kPixel) << i;
            EXPECT_EQ(ball.Passed(), numbers[i] == 0) << i;
            EXPECT_EQ(static_cast<int>(ball.m_wUnit), numbers[i]) << i;
            const EdgeStruct at{ball.m_dPos[0], ball.m_dPos[1]};
            // A target lies where its probes, a pole to either side of the ball's edge, fit best.
            EXPECT_LT(Distance(at, centers[i]), atFittedCentres ? 0.2 : 7.0) << i;
        }
    }

    /// Each ball of the point array, on a grid of six places on a pitch of 80 pixels of which
    /// `balls` hold one: those that pass are of 30 pixels, and the failures, numbered in order,
    /// are balls not measured, given by their column and row.
    void ExpectFailures(int balls, const std::vector<std::pair<int, int>>& places) {
        ASSERT_EQ(ws.engine.GetPointArraySize(), balls);
        std::vector<std::pair<int, int>> failed;
        for (int index = 0; index < balls; ++index) {
            const CResult& result = *ws.engine.GetPointArray(index);
            const GridBall ball{result};
            const int column = round_to_int((result.m_dPos[0] - 240.3) / 80);
            const int row = round_to_int((result.m_dPos[1] - 200.6) / 80);
            if (ball.Passed()) {
                EXPECT_NEAR(ball.Diameter(), 30 * kPixel, 0.3 * kPixel) << index;
                continue;
            }
            failed.emplace_back(column, row);
            EXPECT_EQ(ball.FailureNumber(), std::ssize(failed)) << index;
            EXPECT_FALSE(ball.Found()) << index;
        }
        EXPECT_THAT(failed, testing::UnorderedElementsAreArray(places));
    }

    const std::vector<double> diameters{30, 34, 30, 31, 28, 33};
    std::vector<EdgeStruct> centers;
};

TEST_F(BallGrid, TheBallGridToolJudgesEveryBallInTheImage) {
    Tool(ToolType::BallGrid, {240, 200});
    ASSERT_TRUE(ws.engine.ProcessTool());
    ExpectTheGrid(false);
    EXPECT_EQ(ws.engine.GetActiveTool()->GetInterval(), 6);
    EXPECT_EQ(ws.engine.GetToolPos(), (Point{240, 200}));
}

TEST_F(BallGrid, TheBallToolJudgesTheGridAtTheFittedCentres) {
    CImageToolFeature& tool = Tool(ToolType::Ball, {240, 200});
    tool.SetCircle(CircleFit::Inner);
    tool.SetSize({2, 15});  // In a grid the outer radius is the ball's.
    ASSERT_TRUE(ws.engine.ProcessTool());
    ExpectTheGrid(true);
}

TEST_F(BallGrid, AnImageWithoutBallsLeavesNoBallOfTheLastOne) {
    for (const ToolType type : {ToolType::BallGrid, ToolType::Ball}) {
        ws.Place(Ball({240.3, 200.6}, 15));
        CImageToolFeature& tool = Tool(type, {240, 200});
        tool.SetCircle(CircleFit::Inner);
        ASSERT_TRUE(ws.engine.ProcessTool());
        ASSERT_EQ(ws.engine.GetPointArraySize(), 1);

        ws.Place(Part{});
        EXPECT_FALSE(ws.engine.ProcessTool());
        EXPECT_EQ(ws.engine.GetPointArraySize(), 0);
    }
}

// A ball far smaller than its neighbours is listed among the failures where it stands, never
// left out; a void in a ball's middle leaves it a ball. A place with no ball at all is no ball:
// arrays leave places out by design, and the tool knows no layout.
TEST_F(BallGrid, AMuchSmallerBallFailsAndAnEmptyPlaceIsNotListed) {
    Part grid;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int index = 3 * row + column;
            const EdgeStruct at{240.3 + 80 * column, 200.6 + 80 * row};
            if (index != 5)
                grid = Ball(at, index == 1 ? 6 : 15, grid);
            if (index == 3)
                grid = Void(grid, at, 5);  // which leaves it a ball
        }
    }
    ws.Place(grid);
    for (const ToolType type : {ToolType::BallGrid, ToolType::Ball}) {
        CImageToolFeature& tool = Tool(type, {240, 200});
        tool.SetCircle(CircleFit::Inner);
        tool.SetSize({2, 15});
        ws.engine.ProcessTool();
        // The ball tool looks for each edge in a ring of the size it was given, and the single
        // ball tool that the grid tool measures with sizes its ring from the small ball's middle
        // too short to find its edge: the small ball is not measured, but it fails.
        ExpectFailures(5, {{1, 0}});
    }
}

// Turned by 8 degrees, a row of four rises by 33 pixels: its balls are still its own, each listed
// once, and its empty place not at all.
TEST_F(BallGrid, AGridTurnedALittleListsEachBallOnce) {
    const double turn = 8 * kRadiansPerDegree;
    Part grid;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            const EdgeStruct along{80.0 * column - 120, 80.0 * row - 40};
            const EdgeStruct at{320.3 + along.x * std::cos(turn) - along.y * std::sin(turn),
                                240.6 + along.x * std::sin(turn) + along.y * std::cos(turn)};
            if (row != 1 || column != 2)
                grid = Ball(at, 15, grid);
        }
    }
    ws.Place(grid);
    Tool(ToolType::BallGrid, {207, 184});
    ws.engine.ProcessTool();
    ASSERT_EQ(ws.engine.GetPointArraySize(), 7);
    for (int index = 0; index < 7; ++index)
        EXPECT_TRUE(GridBall{*ws.engine.GetPointArray(index)}.Passed()) << index;
}

// Without a ball where the tool stands there is no size to look for the others by: the run fails
// and lists nothing, rather than balls of no size.
TEST_F(BallGrid, ARunFromAPlaceWithoutABallFailsAndListsNothing) {
    for (const Point at : {Point{280, 240}, Point{12, 200}}) {
        Tool(ToolType::BallGrid, at);
        EXPECT_FALSE(ws.engine.ProcessTool()) << at.x;
        EXPECT_EQ(ws.engine.GetPointArraySize(), 0) << at.x;
    }
}

/// Arrays as boards carry them: the balls' places and diameters in pixels, judged against a
/// nominal of 30 pixels, plus or minus 1.5.
class BallArrays : public BallTools {
protected:
    struct Place {
        EdgeStruct at;
        double diameter = 30;
    };

    BallArrays() {
        ws.Control().defaultNominal = 30 * kPixel;
        ws.Control().defaultPlus = ws.Control().defaultMinus = 1.5 * kPixel;
    }

    void Show(const std::vector<Place>& places) {
        Part board;
        for (const Place& place : places)
            board = Ball(place.at, place.diameter / 2, board);
        ws.Place(board);
    }

    /// Each ball listed once, where it stands, with its diameter; those out of tolerance fail.
    void ExpectEveryBall(const std::vector<Place>& places) {
        ASSERT_EQ(ws.engine.GetPointArraySize(), std::ssize(places));
        std::vector<bool> listed(places.size());
        for (int index = 0; index < ws.engine.GetPointArraySize(); ++index) {
            const CResult& result = *ws.engine.GetPointArray(index);
            const GridBall ball{result};
            const EdgeStruct at{result.m_dPos[0], result.m_dPos[1]};
            const auto nearest = std::ranges::min_element(
                places, {}, [&](const Place& place) { return Distance(place.at, at); });
            const auto which = static_cast<std::size_t>(nearest - places.begin());
            EXPECT_LT(Distance(nearest->at, at), 7.0) << index;
            EXPECT_FALSE(listed[which]) << "listed twice: " << which;
            listed[which] = true;
            EXPECT_NEAR(ball.Diameter(), nearest->diameter * kPixel, 0.3 * kPixel) << which;
            EXPECT_EQ(ball.Passed(), std::abs(nearest->diameter - 30) <= 1.5) << which;
        }
    }

    void RunFrom(EdgeStruct ball, const std::vector<Place>& places) {
        Tool(ToolType::BallGrid, RoundToPixel(ball));
        ASSERT_TRUE(ws.engine.ProcessTool());
        ExpectEveryBall(places);
    }
};

// A 5 x 5 array whose middle 3 x 3 is left out by design: the ring of 16 balls, nothing else.
TEST_F(BallArrays, AnArrayWithoutItsMiddleListsOnlyItsBalls) {
    std::vector<Place> places;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            if (row == 0 || row == 4 || column == 0 || column == 4)
                places.push_back({{160.3 + 70 * column, 100.6 + 70 * row}});
        }
    }
    Show(places);
    RunFrom(places[0].at, places);
}

// Each row stands half a pitch beside the last.
TEST_F(BallArrays, StaggeredRowsListOnlyTheirBalls) {
    std::vector<Place> places;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < (row % 2 == 0 ? 5 : 4); ++column)
            places.push_back({{140.3 + 80 * column + (row % 2) * 40, 110.6 + 70 * row}});
    }
    Show(places);
    RunFrom(places[0].at, places);
}

// The ball where the tool stands is too small and another too large: every ball is still listed
// with its own diameter, and those two fail.
TEST_F(BallArrays, ARunFromAFailingBallListsEveryBall) {
    std::vector<Place> places;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column)
            places.push_back({{180.3 + 90 * column, 190.6 + 100 * row}});
    }
    places[0].diameter = 24;
    places[6].diameter = 36;
    Show(places);
    RunFrom(places[0].at, places);
}

// Large balls, and balls of several sizes about the nominal.
TEST_F(BallArrays, EveryBallReadsItsOwnDiameter) {
    for (const double diameter : {20.0, 55.0}) {
        ws.Control().defaultNominal = diameter * kPixel;
        std::vector<Place> places;
        for (int column = 0; column < 4; ++column)
            places.push_back({{170.3 + 100 * column, 240.6}, diameter + column % 2});
        Show(places);
        Tool(ToolType::BallGrid, RoundToPixel(places[0].at));
        ASSERT_TRUE(ws.engine.ProcessTool()) << diameter;
        ASSERT_EQ(ws.engine.GetPointArraySize(), 4) << diameter;
        for (int index = 0; index < 4; ++index) {
            const CResult& result = *ws.engine.GetPointArray(index);
            const auto nearest = std::ranges::min_element(places, {}, [&](const Place& place) {
                return Distance(place.at, {result.m_dPos[0], result.m_dPos[1]});
            });
            EXPECT_NEAR(GridBall{result}.Diameter(), nearest->diameter * kPixel, 0.3 * kPixel)
                << diameter << " " << index;
        }
    }
}

TEST_F(BallGrid, TheBallToolCrossesEachBallAndTheSingleBallToolDrawsOnlyItsBall) {
    CImageToolFeature& tool = Tool(ToolType::Ball, {240, 200});
    tool.SetCircle(CircleFit::Inner);
    tool.SetSize({2, 15});
    ToolScreen screen{ws, 2.0};
    ASSERT_TRUE(ws.engine.ProcessTool());
    screen.Wipe();
    ws.engine.ShowTool();
    screen.Keep("ball_tool_grid");
    // Where the targets were found, which may be a few pixels off the middle.
    for (const EdgeStruct center : centers)
        EXPECT_TRUE(screen.IsMarked(RoundToPixel(2 * center), 7));
    EXPECT_TRUE(screen.IsMarked({480 + 30, 400}, 1)) << "the ring, as it was";

    Tool(ToolType::SingleBall, {240, 200});
    screen.Wipe();
    ASSERT_TRUE(ws.engine.ProcessTool());
    screen.Keep("single_ball_tool");
    const Point onEdge = RoundToPixel(2 * (centers[0] + EdgeStruct{0, -15}));
    EXPECT_TRUE(screen.IsMarked(onEdge, 1));
    EXPECT_FALSE(screen.IsMarked(RoundToPixel(2 * centers[0]), 3)) << "no figure of its own";
}

TEST_F(BallTools, TheSideToolMeasuresEveryWholeBallOfARowInInches) {
    WorkstationSpec spec;
    spec.optics.pixelHeight = 0.02_mm;
    Workstation side{{}, spec};
    side.StandAt(kStage.x, kStage.y);
    Part row;
    for (const double x : {40.0, 200.0, 340.0, 600.0}) {  // The tool cuts the first and the last.
        const EdgeStruct at{x, 243};
        row = row.Window(SeenThere(side, at), (x / 10 + 50) * kPixel, 60.5 * 0.02_mm);
    }
    side.Place(row);
    side.engine.EditTool(ToolType::BgaSide);
    PlaceTool(side, ToolType::BgaSide, {{320, 240}, {280, 50}});
    ASSERT_TRUE(side.engine.ProcessTool());

    const CTool& tool = *side.engine.GetTool();
    EXPECT_EQ(tool.m_pEdge,
              (std::vector<EdgeStruct>{{166, 240}, {235, 240}, {299, 240}, {382, 240}}));
    ASSERT_EQ(tool.m_pPoint.size(), 2u);
    EXPECT_NEAR(tool.m_pPoint[0].x, 70 * kPixel, 0.02 * kPixel);
    EXPECT_NEAR(tool.m_pPoint[0].y, 60.5 * 0.02_mm, 0.02 * 0.02_mm);
    EXPECT_NEAR(tool.m_pPoint[1].x, 84 * kPixel, 0.02 * kPixel);
    EXPECT_EQ(side.engine.GetToolEdgeTotal(), 4);
}

// Balls that stand below the middle of the rectangle, as a row on its board does: each is
// measured where it stands, and a width that cannot be found is its bright stretch.
TEST_F(BallTools, TheSideToolMeasuresBallsWhereverTheyStandInItsRectangle) {
    Part row;
    for (const double x : {200.0, 340.0})
        row = row.Window(SeenThere(ws, {x, 265}), (x / 10 + 50) * kPixel, 40 * kPixel);
    const CTool& tool = SideToolOver(row, 50);
    ASSERT_EQ(tool.m_pPoint.size(), 2u);
    EXPECT_NEAR(tool.m_pPoint[0].x, 70 * kPixel, 0.05 * kPixel);
    EXPECT_NEAR(tool.m_pPoint[0].y, 40 * kPixel, 0.05 * kPixel);
    EXPECT_NEAR(tool.m_pPoint[1].x, 84 * kPixel, 0.05 * kPixel);
    EXPECT_NEAR(tool.m_pPoint[1].y, 40 * kPixel, 0.05 * kPixel);
}

// A ball taller than the rectangle shows no top or foot: its height is unknown, which is -1,
// and its width is still measured.
TEST_F(BallTools, TheSideToolGivesAHeightItCannotMeasureAsMinusOne) {
    const CTool& tool =
        SideToolOver(Part{}.Window(SeenThere(ws, {200, 240}), 70 * kPixel, 80 * kPixel), 25);
    ASSERT_EQ(tool.m_pPoint.size(), 1u);
    EXPECT_NEAR(tool.m_pPoint[0].x, 70 * kPixel, 0.05 * kPixel);
    EXPECT_DOUBLE_EQ(tool.m_pPoint[0].y, -1.0 * kPixel);
}

// A ball seen from the side is round, not a block: its height is that of its middle column and
// its width that of its middle row. Taken about the middle of its bright stretch, which closes no
// sooner than 50 pixels after it opens, and averaged over a quarter of it, a ball of 40 pixels
// read 23 high and one of 55 read 49 high and 54 wide.
TEST_F(BallTools, TheSideToolMeasuresRoundBallsAcrossTheirMiddles) {
    for (const double diameter : {40.0, 55.0}) {
        Part row;
        for (const double x : {200.3, 340.6})
            row = row.Disc(SeenThere(ws, {x, 240.4}), diameter * kPixel);
        const CTool& tool = SideToolOver(row.Lit(220, 30), 50);
        ASSERT_EQ(tool.m_pPoint.size(), 2u) << diameter;
        for (const EdgeStruct size : tool.m_pPoint) {
            EXPECT_NEAR(size.x, diameter * kPixel, 0.3 * kPixel) << diameter;
            EXPECT_NEAR(size.y, diameter * kPixel, 0.3 * kPixel) << diameter;
        }
    }
}

}  // namespace
}  // namespace kep
