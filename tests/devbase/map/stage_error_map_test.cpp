#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "devbase/motion/motion.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using namespace testing;
using Xyz = std::array<double, 3>;

auto At(double x, double y, double z = 1.0) {
    return Optional(Pointwise(DoubleNear(1e-12), Xyz{x, y, z}));
}

struct StageMap : Test {
    StageMap() { motion.SetSetting(MotionSetting::ErrorMap, 1); }

    std::optional<Xyz> Actual(double x, double y, double z = 1.0) const {
        Xyz point{x, y, z};
        return motion.MapToActual(point) ? std::optional{point} : std::nullopt;
    }
    std::optional<Xyz> Nominal(double x, double y, double z = 1.0) const {
        Xyz point{x, y, z};
        return motion.MapToNominal(point) ? std::optional{point} : std::nullopt;
    }
    void Measure(int column, int row, double x, double y) {
        CNode node = motion.GetMapNode(column, row).value();
        node.actualX = x;
        node.actualY = y;
        motion.SetMapNode(column, row, node);
    }

    CMotion motion;
};

TEST_F(StageMap, AGridInterpolatesInsideAndExtrapolatesOutside) {
    motion.CreateMap(3, 3, 10.0, 10.0);
    Measure(1, 1, 11.0, 10.0);
    EXPECT_THAT(Actual(10, 10), At(11, 10));
    EXPECT_THAT(Actual(5, 2), At(5.1, 2));
    EXPECT_THAT(Actual(25, 10), At(24.5, 10));
    EXPECT_THAT(Actual(10, -5), At(9.5, -5));
    EXPECT_THAT(Nominal(5, 2), At(4.9, 2));
    EXPECT_FALSE(Nominal(10, -5));

    Measure(1, 1, 11.0, 10.5);
    EXPECT_THAT(Actual(10, 10), At(11, 10.45));
    motion.SetSetting(MotionSetting::ErrorMap, 0);
    EXPECT_THAT(Actual(10, 10), At(10, 10));
}

// Two opposite corners of the first cell measured off in both axes, on a grid 10 wide and 5 high;
// every figure worked by hand from the cell's error formula.
TEST_F(StageMap, ACellMeasuredOffAtTwoCornersInterpolatesEachErrorByHand) {
    motion.CreateMap(3, 3, 10.0, 5.0);
    Measure(0, 0, 0.1, -0.2);
    Measure(1, 1, 9.8, 5.1);

    const struct {
        Xyz nominal, actual;
    } toActual[] = {
        {{4, 3, 1}, {3.976, 2.975664, 1}},    // inside the cell
        {{0, 0, 1}, {0.1, -0.198, 1}},        // Y is corrected at the corrected X
        {{10, 5, 1}, {9.8, 5.102, 1}},        // the same on the other corner
        {{4, 12, 1}, {4.032, 11.983872, 1}},  // above the top row, from the cell below it
        {{25, -2, 1}, {24.96, -1.98016, 1}},  // beyond the last column and below the first row
        {{-3, 7, 1}, {-2.964, 6.982216, 1}},  // left of the first column
    };
    for (const auto& [nominal, actual] : toActual)
        EXPECT_THAT(Actual(nominal[0], nominal[1]), At(actual[0], actual[1]))
            << nominal[0] << ", " << nominal[1];

    // One first-order step back, not the exact inverse.
    EXPECT_THAT(Nominal(3.976, 2.975664), At(3.998935760128, 3.0004577031568913));
    EXPECT_THAT(Nominal(0.1, -0.2), At(-0.00304, 0.008062016));
    // Below the first row's measured Y in that column.
    EXPECT_FALSE(Nominal(5, -1));
}

TEST_F(StageMap, ListsAlongTheAxesInvertExactlyBetweenTheirNodes) {
    motion.CreateMap(3, kMapRowX, 2.0, 0.0);
    motion.CreateMap(5, kMapRowY, 1.0, 0.0);
    EXPECT_EQ(motion.GetMapYCount(), 5);
    EXPECT_EQ(motion.GetSetting(MotionSetting::MapIsGrid), 0);
    motion.SetActual(2, kMapRowX, 4.2, 0.0);
    motion.SetActual(1, kMapRowY, 0.9, 0.0);
    motion.SetActual(1, kMapRowZ, 10.1, 0.0);

    EXPECT_THAT(Actual(3, 0.5, 5), At(3.1, 0.45, 5.05));
    EXPECT_THAT(Nominal(3.1, 0.45, 5.05), At(3, 0.5, 5));
    EXPECT_THAT(Actual(20, 2, 0), At(20.2, 2, 0));
    EXPECT_FALSE(Nominal(20, 2));
    EXPECT_FALSE(Actual(-1, 2));
    EXPECT_FALSE(Actual(1, 2, 10));
}

TEST_F(StageMap, WithoutACellConvertsNothing) {
    EXPECT_FALSE(Actual(0, 0));
    motion.CreateMap(1, 3, 1.0, 1.0);
    EXPECT_FALSE(Actual(0, 0));
    motion.CreateMap(3, 3, 0.0, 1.0);
    EXPECT_FALSE(Actual(0, 0));
    motion.CreateMap(3, 3, 1.0, 1.0);
    motion.CreateMap(1, kMapRowY, 1.0, 0.0);  // a ragged grid, as a file may also hold
    EXPECT_FALSE(Actual(2, 2));
}

TEST_F(StageMap, AMeasuredPointBelongsToTheNodeWithinReach) {
    motion.CreateMap(3, 3, 1.0, 1.0);
    EXPECT_EQ(motion.FindNode(0.04, 2.0), (MapIndex{0, 2}));
    EXPECT_FALSE(motion.FindNode(0.0401, 2.0));
    motion.SetActual(2, 1, 1.01, 2.02);
    EXPECT_EQ(motion.GetMapNode(1, 2)->actualY, 2.02);
    EXPECT_EQ(motion.GetMapNode(2, 1), CNode(2.0, 1.0));
}

TEST_F(StageMap, ReadsMeasuredPositionsInEitherForm) {
    const TempFolder folder;
    ScriptedDesktop desktop;
    motion.CreateMap(3, 3, 1.0, 1.0);

    // Millimetres; the count leaves out the third point.
    ASSERT_TRUE(motion.OpenMapdata(
        folder.Write("pairs", " 4 1\r\n25.654 50.8\r\n0 25.146\r\n50.9 50.9\r\n"), 0, 0));
    EXPECT_NEAR(motion.GetMapNode(1, 2)->actualX, 1.01, 1e-12);
    EXPECT_NEAR(motion.GetMapNode(0, 1)->actualY, 0.99, 1e-12);
    EXPECT_EQ(motion.GetMapNode(2, 2), CNode(2.0, 2.0));

    ASSERT_TRUE(motion.OpenMapdata(folder.Write("singles", "2000000000\n1.02\n0.03\n7"), 1, 0));
    EXPECT_THAT(*motion.GetMapNode(2, 0), Field(&CNode::actualX, DoubleEq(2.02)));

    EXPECT_FALSE(motion.OpenMapdata(folder.Write("half", "2\n1.0\n"), 0, 0));
    EXPECT_FALSE(motion.OpenMapdata(folder.Write("empty", ""), 0, 0));
    EXPECT_FALSE(motion.OpenMapdata(folder / "none", 0, 0));
    EXPECT_THAT(
        desktop.TakeMessages(),
        ElementsAre("Invalid file!", "Fail to open the file: " + (folder / "none").string() +
                                         ": there is no such file"));
}

}  // namespace
}  // namespace kep
