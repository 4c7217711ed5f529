/*
 * Renders small parts whose geometry is known in closed form and compares the grey levels with
 * that geometry. Where a whole shape is in view, Moments reduces the picture to area, centre and
 * spread, so results can be checked to fractions of a pixel; other tests read single pixels or
 * rows. The later tests add focus, lens effects and rendering of a partial area, and the last one
 * asks a part for its height without rendering.
 */
#include "sim/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <tuple>

namespace kep {
namespace {

using std::numbers::pi;

/// The area, centre and spread of what is bright, from the grey levels of a part lit 0 to 255.
struct Moments {
    double area = 0.0;
    PartPoint center;
    double varianceX = 0.0;

    // A grey of 255 counts as one whole pixel and a partly covered one as its fraction, so area
    // comes out in square pixels. The picture needs something bright in it, because the sums are
    // divided by the area.
    explicit Moments(const Picture& picture) {
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const double share = picture.Row(y)[x] / 255.0;
                area += share;
                center = center + PartPoint{1.0 * x, 1.0 * y} * share;
                varianceX += share * x * x;
            }
        }
        // The centre must be normalised first: the next line subtracts its square from the mean of
        // x squared.
        center = center * (1 / area);
        varianceX = varianceX / area - center.x * center.x;
    }
};

TEST(Renderer, PixelsAreCentredOnWholeCoordinates) {
    // Pixel 2 spans 1.5 to 2.5, so an edge at 2.25 leaves a quarter of it bright: 200 / 4 = 50.
    const Picture picture = RenderInPixels(Part{}.Edge({2.25, 0}, 90_deg).Lit(0, 200), {4, 1});
    EXPECT_TRUE(std::ranges::equal(picture.Bytes(), std::array{0, 0, 50, 200}));
}

TEST(Renderer, EveryShapeHasItsTrueAreaAndCentre) {
    const PartPoint at{50.37, 41.81};
    // Two circles of radius 20 with centres 20 apart share this lens, about 491. The overlap case
    // subtracts it from both full areas, 800 pi, since the shared region must count once.
    const double lens = 2 * 400 * std::acos(0.5) - 10 * std::sqrt(1200.0);
    // Sizes are full diameters and lengths. The slot of 70 by 20 is a 50 by 20 rectangle plus two
    // half circles of radius 10. The placed hole turns from (10, 0) to (0, 10), which the move
    // then brings to the common centre.
    const std::tuple<const char*, Part, double> cases[] = {
        {"hole", Part{}.Hole(at, 55.5), pi * 55.5 * 55.5 / 4},
        {"ellipse", Part{}.Ellipse(at, 70, 23, 31_deg), pi * 35 * 11.5},
        {"slot", Part{}.Slot(at, 70, 20, -47_deg), 50 * 20 + pi * 100},
        {"window", Part{}.Window(at, 50.3, 30.1, 3_deg), 50.3 * 30.1},
        {"thin ring", Part{}.Hole(at, 60).Disc(at, 59.2), pi * (900 - 29.6 * 29.6)},
        {"overlap", Part{}.Hole(at - PartPoint{10, 0}, 40).Hole(at + PartPoint{10, 0}, 40),
         800 * pi - lens},
        {"placed", Part{}.Hole({10, 0}, 30).Turned(90_deg).Moved(at - PartPoint{0, 10}), 225 * pi},
    };
    for (const auto& [name, part, area] : cases) {
        SCOPED_TRACE(name);
        const Moments seen{RenderInPixels(part.Lit(0, 255), {101, 90})};
        EXPECT_NEAR(seen.area, area, 0.08);
        EXPECT_NEAR(seen.center.x, at.x, 0.01);
        EXPECT_NEAR(seen.center.y, at.y, 0.01);
    }
}

TEST(Renderer, AnEdgeAtAnyAngleLiesWithinTheRoundingOfItsGreyLevels) {
    // From 46 to 134 degrees the edge shifts less than one pixel per row, so it crosses at most
    // two pixels of a row. Half a grey level of rounding in each makes 1/255, just under the 0.004
    // allowed.
    for (int degrees = 46; degrees < 135; degrees += 4) {
        const double angle = degrees * 1_deg;
        const Picture picture =
            RenderInPixels(Part{}.Edge({30.3, 10}, angle).Lit(0, 255), {60, 21});
        for (int y = 0; y < picture.Height(); ++y) {
            const double bright =
                std::accumulate(picture.Row(y).begin(), picture.Row(y).end(), 0) / 255.0;
            // The row ends at 59.5 and is bright right of the edge, so subtracting the bright
            // length gives the edge's x at that row.
            EXPECT_NEAR(59.5 - bright, 30.3 + (y - 10) / std::tan(angle), 0.004) << degrees;
        }
    }
}

TEST(Renderer, DefocusSpreadsEachHeightByItsOwnDistanceAndMovesNothing) {
    const Optics optics{.imageSize = {161, 121}};
    const Part part = Part{}.Hole({5.1_mm, 3.05_mm}, 0.4_mm).AtHeight(1_mm).Lit(0, 255);
    const Moments sharp{Render(part, optics, {5_mm, 3_mm, 1_mm})};
    for (const double blur : {-4.0, 0.4, 1.5}) {
        const Moments seen{Render(part, optics, {5_mm, 3_mm, 1_mm + blur * optics.defocusPerBlur})};
        // The hole lies 0.1 mm right of and 0.05 mm above the view's centre at pixel (80, 60). At
        // 10 um a pixel, with y downwards in the picture, that is (90, 55).
        EXPECT_NEAR(seen.center.x, 90, 0.005);
        EXPECT_NEAR(seen.center.y, 55, 0.005);
        // Variances add under blurring, so a blur of 1.5 pixels adds 2.25 whatever the hole's own
        // spread. The sign of the defocus drops out in the square.
        EXPECT_NEAR(seen.varianceX - sharp.varianceX, blur * blur, 0.02 + 0.02 * blur * blur);
    }

    // In focus, the window is centred on pixel 40 and 21 pixels wide, so its left edge falls at
    // 29.5, exactly between pixels 29 and 30. The hole, 0.04 mm lower, has its right edge at 110;
    // pixel 112 would be black if it were sharp.
    const Part stepped = part.Window({4.6_mm, 3_mm}, 0.21_mm, 0.8_mm).AtHeight(1.04_mm);
    const Picture picture = Render(stepped, optics, {5_mm, 3_mm, 1.04_mm});
    EXPECT_EQ(picture.Row(60)[29], 0);
    EXPECT_EQ(picture.Row(60)[30], 255);
    EXPECT_GT(picture.Row(55)[112], 20) << "the hole's edge, two pixels out of focus";
}

/// A line camera reads one row: rendered alone it must be what the whole frame shows there, blur,
/// lens and all, but for rounding.
TEST(Renderer, AnAreaAloneIsThatAreaOfTheWholePicture) {
    const Part part = Part{}
                          .Plate({5_mm, 3_mm}, 1.2_mm, 0.9_mm)
                          .Hole({5.2_mm, 3.05_mm}, 0.4_mm)
                          .AtHeight(0.03_mm)
                          .Window({4.7_mm, 2.9_mm}, 0.2_mm, 0.3_mm, 20_deg);
    // The focus lies between the plate at 0 and the hole at 0.03 mm, so both are blurred and the
    // area must also gather light from outside its borders.
    const Viewpoint at{5_mm, 3_mm, 0.02_mm};
    const Optics plain{.imageSize = {161, 121}};
    const Optics lens{.imageSize = {161, 121},
                      .cameraAngle = 7_deg,
                      .blurInFocus = 0.8,
                      .radialDistortion = 0.04,
                      .lightFalloff = 0.3};
    const std::tuple<const char*, Optics, Rect> cases[] = {
        {"the middle row", plain, {0, 60, 161, 61}},
        {"the middle row through a bending lens", lens, {0, 60, 161, 61}},
        {"a row near the top through a bending lens", lens, {0, 20, 161, 21}},
        {"a corner block through a bending lens", lens, {120, 90, 161, 121}},
    };
    for (const auto& [name, optics, area] : cases) {
        SCOPED_TRACE(name);
        const Picture whole = Render(part, optics, at);
        const Picture alone = Render(part, optics, at, area);
        ASSERT_EQ(alone.GetSize(), area.GetSize());
        // The partial picture counts from its own corner, hence the offset by the area's top and
        // left in the whole one.
        for (int y = 0; y < area.Height(); ++y) {
            for (int x = 0; x < area.Width(); ++x)
                EXPECT_NEAR(alone.Row(y)[x], whole.Row(area.top + y)[area.left + x], 1)
                    << x << ", " << y;
        }
        // Without this contrast, a uniformly grey area would match even if it were taken from the
        // wrong place.
        const auto [darkest, brightest] = std::ranges::minmax(alone.Bytes());
        EXPECT_GT(brightest - darkest, 100) << "the area crosses an edge of the part";
    }
    // An area one row past the 121 rows yields an empty picture, not a clipped one.
    EXPECT_TRUE(Render(part, plain, at, {0, 120, 161, 122}).IsEmpty()) << "beyond the image";
}

TEST(Part, KnowsItsHeightWhereThereIsMaterial) {
    // AtHeight raises just the disc before it, and the later hole cuts through disc and plate.
    // After the turn and move the disc is centred on (10, 1): 0.3 from there the height is 0.5 +
    // 0.25 = 0.75, while the bare plate reads 0.25.
    const Part part = Part{}
                          .Plate({}, 4, 2)
                          .Disc({1, 0}, 1)
                          .AtHeight(0.5)
                          .Hole({1, 0}, 0.2)
                          .Turned(90_deg)
                          .Moved({10, 0}, 0.25);
    EXPECT_EQ(part.HeightAt({10, -1.5}), 0.25);
    EXPECT_EQ(part.HeightAt({10, 1.3}), 0.75);
    EXPECT_EQ(part.HeightAt({10, 1}), std::nullopt);
    EXPECT_EQ(part.HeightAt({11.5, 0}), std::nullopt);
}

}  // namespace
}  // namespace kep
