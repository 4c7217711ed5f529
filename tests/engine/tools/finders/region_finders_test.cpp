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

/// A flat ground with a disc of radius 20 about (300, 200), every pixel within it of one grey.
Picture FlatDisc(int ground, int disc) {
    Picture picture{kImage, 8, static_cast<std::uint8_t>(ground)};
    for (int y = 180; y <= 220; ++y)
        for (int x = 280; x <= 320; ++x)
            if ((x - 300) * (x - 300) + (y - 200) * (y - 200) <= 20 * 20)
                picture.SetColor(x, y, Color::Grey(disc));
    return picture;
}

TEST(Targets, AcceptOnlyAContrastBeyondTheShareOfTheTaughtOne) {
    // The probes 3 pixels either side of radius 20 fall on the ground and in the disc at every
    // angle, so the disc's centre scores the grey step exactly, and nowhere scores more.
    const struct {
        int disc;
        double taught;
        bool found;
    } cases[] = {
        {100, 50, false},
        {99, 50, true},  // A dark mark needs more than 40 % of 50.
        {140, -50, false},
        {141, -50, true},  // A bright one less than 40 % of -50.
    };
    for (const auto& [disc, taught, found] : cases) {
        SCOPED_TRACE(disc);
        Scene<CRoundTargetFinder> scene{FlatDisc(120, disc)};
        scene.Place({280, 190}, 0, 20);
        scene.tool.m_wPole = 3;
        scene.tool.m_wInterval = 10;
        scene.tool.m_dThreshold = taught;
        scene.tool.m_wRelThreshold = 40;
        scene.finder.SetSearchRect({250, 149, 350, 251});
        EXPECT_EQ(scene.finder.SearchTarget(), found);
        EXPECT_EQ(scene.tool.GetPos(), found ? (Point{300, 200}) : (Point{280, 190}));
        EXPECT_EQ(scene.tool.m_dThreshold, found ? 120.0 - disc : taught);
    }

    // No candidate fits a rectangle as wide as the mark.
    Scene<CRoundTargetFinder> scene{FlatDisc(120, 60)};
    scene.Place({300, 200}, 0, 20);
    scene.tool.m_wInterval = 1;
    scene.tool.m_dThreshold = 50;
    scene.finder.SetSearchRect({280, 149, 320, 251});
    EXPECT_FALSE(scene.finder.SearchTarget());
    scene.finder.SetSearchRect({280, 149, 321, 251});
    EXPECT_TRUE(scene.finder.SearchTarget());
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

TEST(Area, CountsTheShapesPixelsInsideOrOutsideTheBand) {
    // Every pixel is grey 128. A disc of radius 10 has rows from 10 above to 9 below its centre,
    // 2 round(sqrt(100 - dy^2)) pixels each, from x - h to below x + h: 312 in all.
    const struct {
        int shape;
        int sizeX, sizeY;
        int low, high;
        Polarity polarity;
        double area;
    } cases[] = {
        {0, 50, 40, 50, 255, Polarity::Any, 100 * 80},
        {0, 50, 40, 128, 128, Polarity::Any, 100 * 80},
        {0, 50, 40, 129, 255, Polarity::Any, 0},
        {0, 50, 40, 129, 255, Polarity::Rising, 100 * 80},
        {0, 50, 40, 200, 100, Polarity::Any, 0},             // A band turned about holds nothing,
        {0, 50, 40, 200, 100, Polarity::Falling, 100 * 80},  // and leaves everything outside.
        {1, 0, 10, 0, 255, Polarity::Any, 312},
        {2, 10, 10, 0, 255, Polarity::Any, 0},  // A ring no wider inside than outside.
        {2, 12, 10, 0, 255, Polarity::Any, 0},
        {3, 50, 40, 0, 255, Polarity::Any, 0},
    };
    for (const auto& [shape, sizeX, sizeY, low, high, polarity, area] : cases) {
        SCOPED_TRACE(testing::Message() << shape << " " << low << " " << high);
        Scene<CAreaFinder> scene{Blank()};
        scene.Place({300, 240}, sizeX, sizeY);
        scene.tool.SetEdgeType(shape);
        scene.tool.m_wFixThreshold = low;
        scene.tool.m_wRelThreshold = high;
        scene.tool.SetPolarity(polarity);
        EXPECT_EQ(scene.finder.MeasureArea(), area);
        // Each row runs from x - h to below x + h, and the rows balance about the centre.
        const EdgeStruct centroid = area == 0    ? EdgeStruct{300, 240}
                                    : shape == 1 ? EdgeStruct{299.5, 240}
                                                 : EdgeStruct{299.5, 239.5};
        EXPECT_EQ(scene.tool.GetCenter(), centroid);
    }
}

/// Grey `left` in the columns left of x 300 and `right` from there on.
Picture TwoGreys(int left, int right) {
    Picture picture{kImage, 8, static_cast<std::uint8_t>(right)};
    for (int y = 0; y < kImage.height; ++y)
        for (int x = 0; x < 300; ++x)
            picture.SetColor(x, y, Color::Grey(left));
    return picture;
}

TEST(Area, TwoGreysArePartedJustAboveTheDarkerAndOnlyTheNearerLimitMoves) {
    Scene<CAreaFinder> scene{TwoGreys(20, 200)};
    scene.Place({310, 240}, 50, 40);  // Ten columns of 20 and ninety of 200.
    ASSERT_TRUE(scene.finder.TeachThreshold());
    EXPECT_EQ(scene.tool.m_wFixThreshold, 21);
    EXPECT_EQ(scene.tool.m_dThreshold, 21.0);
    EXPECT_EQ(scene.finder.GetGreyRange().mostFrequent, 20) << "the highest grey is no candidate";

    // Limits 100 to 200; the level found moves the nearer of them, the upper one on a tie.
    const struct {
        int dark;
        bool expected;
        double area;
    } cases[] = {{139, false, 50 * 80}, {139, true, 0}, {149, true, 50 * 80}};
    for (const auto& [dark, expected, area] : cases) {
        SCOPED_TRACE(testing::Message() << dark << " " << expected);
        Scene<CAreaFinder> counted{TwoGreys(dark, 250)};
        counted.Place({300, 240}, 50, 40);
        counted.tool.m_wFixThreshold = 100;
        counted.tool.m_wRelThreshold = 200;
        counted.tool.SetFlag(ToolFlag::Expected, expected);
        EXPECT_EQ(counted.finder.MeasureArea(), area);
        EXPECT_EQ(counted.tool.GetCenter(),
                  area > 0 ? (EdgeStruct{274.5, 239.5}) : (EdgeStruct{300, 240}));
        EXPECT_EQ(counted.tool.m_wFixThreshold, 100);
        EXPECT_EQ(counted.tool.m_wRelThreshold, 200);
    }
}

}  // namespace
}  // namespace kep
