/*
 * Draws a grid, ruler or scale bar once on a 400 by 300 surface in memory and reads single pixels
 * back to see where the ink went. The constructor of Drawn does all the drawing, so a test only
 * picks the settings and then inspects the finished surface. Blue ink on a grey ground tells
 * overlay from background. At zoom 1 and with an image of the surface's size, image pixels and
 * surface pixels coincide, so expected positions can be worked out by hand.
 */
#include "app/imageview/grid_overlay.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/drawing/canvas.h"
#include "platform/drawing/surface.h"

namespace kep {
namespace {

constexpr Color kGround{200, 200, 200};
constexpr Color kInk{0, 0, 255};

struct Drawn {
    Surface surface{{400, 300}, kGround};
    // Kept after the drawing because DrawGridOverlay may write to it: a raised interval is read
    // back from here.
    RulerSettings ruler;

    explicit Drawn(RulerMode mode, RulerSettings settings, RulerScale scale = Calibrated(),
                   std::optional<RulerMode> setting = std::nullopt) {
        ruler = settings;
        // The stored mode equals the requested one unless a test passes its own. That lets
        // RulerMode::Setting be requested while the settings hold a real mode for it to resolve
        // to.
        ruler.mode = static_cast<int>(setting.value_or(mode));
        ruler.color = kInk.Stored();
        Canvas canvas{surface};
        DrawGridOverlay(canvas, ruler, scale, {}, {0, 0}, mode);
    }
    static RulerScale Calibrated() {
        return {.pixelX = 0.001, .pixelY = 0.001, .zoom = 1.0, .camera = {400, 300}};
    }
    bool Inked(int x, int y) const { return surface.GetPixel({x, y}) == kInk; }
    int InkedInColumn(int x) const {
        int count = 0;
        for (int y = 0; y < 300; ++y)
            count += Inked(x, y);
        return count;
    }
};

TEST(GridOverlay, RulerTicksFollowTheCalibration) {
    // 0.01 in over 0.001 in a pixel: a tick every 10 pixels, every tenth long, every fifth middle.
    const Drawn drawn{RulerMode::Ruler, {.placement = 0, .interval = 0.01}};
    // The horizontal ruler runs along the middle row, 300 / 2 = 150, and its ticks rise towards
    // smaller y.
    const int centre = 150;
    EXPECT_TRUE(drawn.Inked(0, centre - 7));  // tick 0: 8 long, up from the line
    EXPECT_FALSE(drawn.Inked(0, centre - 9));
    EXPECT_TRUE(drawn.Inked(50, centre - 5));  // tick 5: 6 long
    EXPECT_FALSE(drawn.Inked(50, centre - 7));
    EXPECT_TRUE(drawn.Inked(30, centre - 3));  // tick 3: 4 long
    EXPECT_FALSE(drawn.Inked(30, centre - 5));
    EXPECT_TRUE(drawn.Inked(100, centre - 7));  // tick 10
    EXPECT_FALSE(drawn.Inked(35, centre - 2));  // between ticks
}

TEST(GridOverlay, ARulerIntervalBelowTwoPixelsIsRaised) {
    // Two pixels of 0.001 are 0.002, while 0.0005 would put two ticks into one pixel.
    const Drawn drawn{RulerMode::Ruler, {.interval = 0.0005}};
    EXPECT_DOUBLE_EQ(drawn.ruler.interval, 0.002);
}

TEST(GridOverlay, LinesDivideTheImageEvenly) {
    // One line halves each side: column 400 / 2 = 200 and row 300 / 2 = 150.
    const Drawn grid{RulerMode::Grid, {.xCount = 1, .yCount = 1}};
    EXPECT_EQ(grid.InkedInColumn(200), 300);
    EXPECT_TRUE(grid.Inked(10, 150));
    EXPECT_FALSE(grid.Inked(10, 149));

    // Three lines make four parts of 400 / 4 = 100 pixels, so they stand at 100, 200 and 300.
    const Drawn vertical{RulerMode::VerticalLines, {.xCount = 3, .yCount = 3}};
    for (const int x : {100, 200, 300})
        EXPECT_EQ(vertical.InkedInColumn(x), 300) << x;
    EXPECT_FALSE(vertical.Inked(10, 150));  // no horizontal lines

    const Drawn counted{RulerMode::VerticalLines, {.xCount = 0}};  // below 1 counts as 1
    EXPECT_EQ(counted.InkedInColumn(200), 300);
}

TEST(GridOverlay, OffDrawsNothing) {
    // Off is reached both ways: requested directly, and through Setting with Off stored.
    for (const RulerMode mode : {RulerMode::Off, RulerMode::Setting}) {
        const Drawn drawn{mode,
                          {.xCount = 1, .yCount = 1, .interval = 0.01},
                          Drawn::Calibrated(),
                          RulerMode::Off};
        // A horizontal line or ruler crosses all columns, so looking at every seventh one still
        // finds it.
        for (int x = 0; x < 400; x += 7)
            EXPECT_EQ(drawn.InkedInColumn(x), 0);
    }
}

TEST(GridOverlay, TheSettingsModeIsDrawnWhenAskedFor) {
    const Drawn grid{
        RulerMode::Setting, {.xCount = 1, .yCount = 1}, Drawn::Calibrated(), RulerMode::Grid};
    EXPECT_EQ(grid.InkedInColumn(200), 300);
    EXPECT_TRUE(grid.Inked(10, 150));
}

TEST(GridOverlay, AnUncalibratedRulerWithoutIntervalMarksOnlyTheImagesEnds) {
    // No pixel size and no interval: one step spans the image, so the ticks stand at both ends.
    const RulerScale uncalibrated{.zoom = 1.0, .camera = {400, 300}};
    const Drawn drawn{RulerMode::Ruler, {.placement = 0}, uncalibrated};
    EXPECT_EQ(drawn.InkedInColumn(200), 300);  // the vertical ruler
    EXPECT_TRUE(drawn.Inked(10, 150));         // the horizontal ruler
    EXPECT_TRUE(drawn.Inked(0, 150 - 7));      // tick 0, long
    // The vertical ruler stands at x 200 and its ticks point right.
    EXPECT_TRUE(drawn.Inked(200 + 7, 0));
    EXPECT_FALSE(drawn.Inked(100, 150 - 3));  // no ticks between
}

TEST(GridOverlay, TheScaleBarStandsAtTheLowerRight) {
    // 0.05 in is 50 pixels: the bracket runs from x 300 to 350, 30 pixels above the bottom.
    const Drawn drawn{RulerMode::ScaleBar, {.interval = 0.05}};
    // The bar lies in row 300 - 30 = 270, and row 267 shows that both its ends turn upwards.
    EXPECT_TRUE(drawn.Inked(325, 270));
    EXPECT_TRUE(drawn.Inked(350, 267));
    EXPECT_TRUE(drawn.Inked(300, 267));
    EXPECT_FALSE(drawn.Inked(290, 270));
}

TEST(GridOverlay, ScaleBarLabelsDropTrailingZerosInTheDisplayUnit) {
    struct Case {
        double interval;
        LengthUnit unit;
        int digits;
        const char* label;
    };
    // The interval is in inches: 0.002 * 25.4 = 0.0508 mm, which is below the range shown in
    // millimetres and becomes 50.8um, while 0.1 gives 2.54mm.
    const Case cases[] = {
        {0.002, LengthUnit::Millimetre, 4, "50.8um"}, {0.1, LengthUnit::Millimetre, 4, "2.54mm"},
        {0.1, LengthUnit::Millimetre, 2, "2.54mm"},   {0.5, LengthUnit::Inch, 3, "0.5in"},
        {0.05, LengthUnit::Inch, 3, "50mil"},         {0.002, LengthUnit::Mil, 2, "2mil"},
        {0.001, LengthUnit::Micrometre, 1, "25.4um"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleBarLabel(c.interval, c.unit, c.digits), c.label) << c.interval;
}

}  // namespace
}  // namespace kep
