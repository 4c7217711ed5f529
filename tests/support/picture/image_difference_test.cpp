/*
 * Checks SubtractReference, which lays a shifted reference over a frame and writes the difference
 * into the frame itself. Filled makes plain pictures, so that one pixel can stand for the whole
 * and the expected colours can be worked out by hand. The cases cover the plain difference, the
 * two displays that use a threshold, and the refusal of unlike depths.
 */
#include "support/picture/image_difference.h"

#include <gtest/gtest.h>

namespace kep {
namespace {

Picture Filled(Size size, int bits, Color color) {
    Picture picture{size, bits};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            picture.SetColor(x, y, color);
    return picture;
}

TEST(SubtractReference, GivesTheDifferenceWhereTheShiftedReferenceCovers) {
    Picture frame = Filled({6, 4}, 24, {200, 100, 50});
    Picture reference = Filled({5, 4}, 24, {50, 120, 50});
    reference.SetColor(0, 0, {200, 100, 50});  // the same as the frame: no difference
    ASSERT_TRUE(SubtractReference(frame, reference, {.shift = {1, 2}}));
    EXPECT_EQ(frame.ColorAt(0, 3), (Color{200, 100, 50}));  // left of the reference
    EXPECT_EQ(frame.ColorAt(3, 1), (Color{200, 100, 50}));  // above it
    EXPECT_EQ(frame.ColorAt(1, 2), kBlack);                 // its corner pixel
    // With the shift taken off, this is compared with reference pixel (1, 1): |200 - 50| = 150,
    // |100 - 120| = 20 and 50 - 50 = 0. The sign is dropped.
    EXPECT_EQ(frame.ColorAt(2, 3), (Color{150, 20, 0}));
    EXPECT_EQ(frame.ColorAt(5, 3), (Color{200, 100, 50}));  // beyond the narrower reference
}

TEST(SubtractReference, ThresholdsDarkPixelsAndColoursTheRest) {
    struct Case {
        DifferenceDisplay display;
        Color frame, reference, expected;
    };
    // A frame pixel is judged as a whole against 100. (90, 90, 90) is dark and counts as black,
    // which leaves the reference itself; (90, 150, 90) keeps its red and blue of 90 too and gives
    // |90 - 10| = 80.
    const Case cases[] = {
        {DifferenceDisplay::Thresholding, {90, 90, 90}, {10, 200, 10}, {10, 200, 10}},
        {DifferenceDisplay::Thresholding, {90, 150, 90}, {10, 200, 10}, {80, 50, 80}},
        {DifferenceDisplay::Colored, {90, 150, 90}, {10, 90, 10}, {255, 255, 255}},
        {DifferenceDisplay::Colored, {90, 150, 90}, {10, 200, 10}, {255, 0, 255}},
        {DifferenceDisplay::Colored, {90, 90, 90}, {10, 90, 10}, kBlack},
    };
    for (const Case& c : cases) {
        Picture frame = Filled({2, 2}, 24, c.frame);
        const Picture reference = Filled({2, 2}, 24, c.reference);
        ASSERT_TRUE(SubtractReference(frame, reference, {.display = c.display, .threshold = 100}));
        EXPECT_EQ(frame.ColorAt(1, 1), c.expected) << static_cast<int>(c.display);
    }

    // A grey reference above the threshold counts as half, so that it differs from a full frame.
    Picture grey = Filled({2, 2}, 8, Color::Grey(150));
    const Picture greyReference = Filled({2, 2}, 8, Color::Grey(200));
    ASSERT_TRUE(SubtractReference(grey, greyReference,
                                  {.display = DifferenceDisplay::Colored, .threshold = 100}));
    // The frame counts as 255 and the reference as 128, which leaves 127.
    EXPECT_EQ(grey.ColorAt(0, 0), Color::Grey(127));
}

TEST(SubtractReference, RefusesPicturesOfDifferentDepths) {
    Picture frame = Filled({2, 2}, 24, {1, 2, 3});
    const Picture before = frame;
    EXPECT_FALSE(SubtractReference(frame, Filled({2, 2}, 8, Color::Grey(9)), {}));
    EXPECT_EQ(frame, before);
}

}  // namespace
}  // namespace kep
