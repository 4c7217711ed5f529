#include "engine/tools/finders/region/area_finder.h"
#include "engine/tools/finders/region/target_finder.h"
#include "finder_scene.h"

namespace kep {
namespace {

TEST(Targets, AreFoundAgainAfterThePartMoved) {
    using Finder = CCrossTargetFinder;
    const PartPoint at{300, 200};
    const struct {
        Part part;
        void (Finder::*teach)();
        bool (Finder::*search)();
    } targets[] = {
        {Part{}.Disc(at, 60), &Finder::TeachTarget, &Finder::SearchTarget},
        {Part{}.Hole(at, 60), &Finder::TeachTarget, &Finder::SearchTarget},
        {Part{}.Plate(at, 80, 6).Plate(at, 6, 60), &Finder::TeachCross, &Finder::SearchCross},
        {Part{}.Window(at, 80, 60), &Finder::TeachRect, &Finder::SearchRect},
    };
    for (const auto& [part, teach, search] : targets) {
        Scene<Finder> taught{part, 1.5};
        taught.Place({300, 200}, 40, 30);
        taught.tool.m_wPole = 3;
        (taught.finder.*teach)();

        Scene<Finder> moved{part.Moved({17, -12}), 1.5};
        moved.finder.SetTool(taught.tool);
        moved.finder.SetSearchRect({220, 120, 400, 280});
        ASSERT_TRUE((moved.finder.*search)());
        EXPECT_EQ(moved.tool.GetPos(), (Point{317, 188}));
        EXPECT_NEAR(moved.tool.m_dThreshold, taught.tool.m_dThreshold, 0.1);

        moved.finder.SetSearchRect({420, 280, 560, 400});
        EXPECT_FALSE((moved.finder.*search)());
        EXPECT_EQ(moved.tool.GetPos(), (Point{317, 188}));
    }
}

TEST(Targets, AGridOfBallsIsListedOnceEachUpToFourHundred) {
    const auto find = [](int columns, int rows, double pitch, int radius) {
        Part grid;
        for (int ball = 0; ball < columns * rows; ++ball)
            grid = grid.Disc({40 + pitch * (ball % columns), 40 + pitch * (ball / columns)},
                             2 * radius);
        Scene<CRoundTargetFinder> scene{grid};
        scene.Place({}, 0, radius);
        scene.tool.m_wPole = 2;
        scene.tool.m_wInterval = 15;
        scene.finder.SetSearchRect(Rect::Of(kImage));
        scene.finder.FindTarget();
        return scene.tool.m_pEdge;
    };
    const std::vector<EdgeStruct> balls = find(3, 2, 80, 20);
    ASSERT_EQ(balls.size(), 6u);
    EXPECT_TRUE(IsAt(balls[5], {200, 120}, 3.0));
    EXPECT_EQ(find(24, 17, 24, 8).size(), 400u);
}

TEST(Area, CountsTheBandWithinEachShape) {
    Scene<CAreaFinder> scene{Steps({{299.5, 200}})};
    scene.Place({300, 240}, 50, 100);
    scene.tool.m_wFixThreshold = 0;
    scene.tool.m_wRelThreshold = 30;
    EXPECT_EQ(scene.finder.MeasureArea(), 50 * 200);
    EXPECT_EQ(scene.tool.GetCenter(), (EdgeStruct{274.5, 239.5}));

    scene.tool.SetEdgeType(AreaShape::Disc);
    EXPECT_NEAR(scene.finder.MeasureArea(), kPi * 100 * 100 / 2, 15);
    scene.tool.SetEdgeType(AreaShape::Ring);
    scene.tool.SetPolarity(Polarity::Rising);
    EXPECT_NEAR(scene.finder.MeasureArea(), kPi * (100 * 100 - 50 * 50) / 2, 15);
    EXPECT_GT(scene.tool.m_dCenterX, 300);
}

TEST(Area, PixelsBeyondTheImageAreNotBlack) {
    Scene<CAreaFinder> scene{Blank()};
    scene.Place({10, 470}, 50, 50);
    scene.tool.m_wFixThreshold = 0;
    scene.tool.m_wRelThreshold = 255;
    EXPECT_EQ(scene.finder.MeasureArea(), 60 * 60);
    EXPECT_FALSE(scene.finder.TeachThreshold());
}

TEST(Area, TheAutomaticThresholdPartsDarkFromBright) {
    Scene<CAreaFinder> scene{Steps({{279.5, 50}, {299.5, 180}, {329.5, 220}})};
    scene.Place({300, 240}, 50, 10);
    scene.tool.m_wFixThreshold = 0;
    scene.tool.m_wRelThreshold = 40;
    scene.tool.SetFlag(ToolFlag::Expected, true);
    EXPECT_EQ(scene.finder.MeasureArea(), 50 * 20);
    EXPECT_EQ(scene.tool.m_wRelThreshold, 40);

    ASSERT_TRUE(scene.finder.TeachThreshold());
    EXPECT_EQ(scene.tool.m_wFixThreshold, 50);
    const auto [lowest, highest, mostFrequent] = scene.finder.GetGreyRange();
    EXPECT_EQ(std::tuple(lowest, highest, mostFrequent), std::tuple(30, 220, 30));
}

}  // namespace
}  // namespace kep
