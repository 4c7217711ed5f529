// The ring of a four-segment light: which section a click hits, which segment each section
// drives, and how the ring is drawn.

#include <gtest/gtest.h>

#include <optional>

#include "app/frames/machine/quadrant_ring.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"

namespace kep {
namespace {

using namespace quadrants;

constexpr Point kCentre{50, 50};

TEST(QuadrantRing, AClickHitsTheSectionWhoseQuadrantItLiesInAndNothingOnTheLines) {
    const struct {
        int shape;
        Point at;
        std::optional<int> section;
    } cases[] = {
        {0, {70, 50}, 2},             // 20 to the right
        {0, {50, 30}, 0},             // above
        {0, {30, 50}, 6},             // left, at 180 degrees
        {0, {50, 70}, 4},             // below
        {0, {64, 36}, std::nullopt},  // 45 degrees, on a diagonal
        {0, {63, 36}, 0},             // 47 degrees
        {0, {59, 50}, std::nullopt},  // 9 from the middle: the hub
        {0, {60, 50}, 2},             // 10
        {0, {85, 50}, 2},             // 35
        {0, {86, 50}, std::nullopt},  // 36: beyond the ring
        {1, {50, 30}, std::nullopt},  // 90 degrees, on the vertical line
        {1, {30, 50}, std::nullopt},  // 180 degrees
        {1, {64, 36}, 1},
        {1, {36, 36}, 7},
        {1, {36, 64}, 5},
        {1, {64, 64}, 3},
        {9, {64, 36}, 1},  // turned all the way round and one more
    };
    for (const auto& c : cases)
        EXPECT_EQ(SectionAt(kCentre, c.at, c.shape), c.section)
            << "shape " << c.shape << " at " << c.at.x << "," << c.at.y;
}

TEST(QuadrantRing, TheMountingTurnsTheSegmentsBySections) {
    using Map = std::array<int, kSections>;
    EXPECT_EQ(SegmentMap(0), (Map{1, 0, 0, 3, 3, 2, 2, 1}));
    EXPECT_EQ(SegmentMap(1), (Map{0, 0, 3, 3, 2, 2, 1, 1}));
    EXPECT_EQ(SegmentMap(2)[0], 0) << "the top section drives segment 0";
    EXPECT_EQ(SegmentMap(-1), (Map{1, 1, 0, 0, 3, 3, 2, 2}));
    EXPECT_TRUE(UsesSection(0, 2));
    EXPECT_FALSE(UsesSection(0, 1));
    EXPECT_TRUE(UsesSection(3, 7));
}

TEST(QuadrantRing, EachQuadrantIsDrawnInTheRedOfItsLevel) {
    Surface surface{{100, 100}, kWhite};
    Canvas canvas{surface};
    const Levels levels{100, 0, 50, 0, 0, 0, 20, 0};
    PaintRing(canvas, kCentre, 0, false, levels);
    surface.Read([&](const PictureView& pixels) {
        EXPECT_EQ(pixels.ColorAt(50, 28), LevelColor(100)) << "top";
        EXPECT_EQ(pixels.ColorAt(72, 50), LevelColor(50)) << "right";
        EXPECT_EQ(pixels.ColorAt(50, 72), LevelColor(0)) << "bottom";
        EXPECT_EQ(pixels.ColorAt(28, 50), LevelColor(20)) << "left";
        EXPECT_EQ(pixels.ColorAt(50, 50), kBlack) << "the hub";
        EXPECT_EQ(pixels.ColorAt(5, 5), kWhite) << "outside the ring";
    });
    EXPECT_EQ(LevelColor(50), (Color{127, 0, 0}));

    PaintRing(canvas, kCentre, 0, true, levels);
    surface.Read([&](const PictureView& pixels) {
        for (const Point at : {Point{50, 28}, Point{72, 50}, Point{28, 50}})
            EXPECT_EQ(pixels.ColorAt(at.x, at.y), LevelColor(100)) << "one level all round";
    });
}

}  // namespace
}  // namespace kep
