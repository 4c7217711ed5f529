/*
 * Checks that a grey copy holds one byte of each pixel for the part of an area that lies inside
 * the frame, and that the cache hands out such a copy from the second request for the same picture
 * and byte on. The bytes of a small picture encode their place, so a wrong column, row or byte
 * shows as a wrong number.
 */
#include "engine/tools/finders/grey_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace kep {
namespace {

constexpr Size kFrame{7, 5};

/// Each of a pixel's three bytes tells where it lies, each in its own way.
std::shared_ptr<const Picture> Numbered() {
    Picture picture{kFrame, 24};
    for (int y = 0; y < kFrame.height; ++y) {
        for (int x = 0; x < kFrame.width; ++x) {
            picture.SetColor(x, y,
                             {.red = std::uint8_t(200 + x),
                              .green = std::uint8_t(10 * y + x),
                              .blue = std::uint8_t(100 + 10 * y)});
        }
    }
    return std::make_shared<const Picture>(std::move(picture));
}

TEST(GreyCopy, HoldsTheFramesGreyLevelsOfTheAreaInsideIt) {
    const auto picture = Numbered();
    const GreyCopy green{FrameView{picture}, {2, 1, 9, 4}};
    // Byte 0 is blue; without a number the view reads green. This area hangs over the left, top
    // and bottom borders, which leaves column 0 of rows 0 to 4.
    const GreyCopy blue{FrameView{picture, 0}, {-3, -2, 1, 6}};

    EXPECT_EQ(green.Area(), (Rect{2, 1, 7, 4}));
    for (int y = 1; y < 4; ++y) {
        for (int x = 2; x < 7; ++x)
            EXPECT_EQ(green.AtInside(x, y), 10 * y + x) << x << "," << y;
    }
    EXPECT_EQ(blue.Area(), (Rect{0, 0, 1, 5}));
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(blue.AtInside(0, y), 100 + 10 * y) << y;
}

TEST(GreyCopyCache, KeepsAPlaneFromTheSecondSearchOfAFrameAndNeverForAnother) {
    const auto first = Numbered();
    const FrameView frame{first};
    const Rect left{0, 0, 3, 3};
    const Rect right{4, 2, 7, 5};
    GreyCopyCache cache;

    // Once snapped and searched, a frame may never be searched again.
    EXPECT_EQ(cache.PlaneFor(frame, left), nullptr);
    const auto plane = cache.PlaneFor(frame, left);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->Area(), left);
    EXPECT_EQ(cache.PlaneFor(FrameView{first}, {1, 1, 2, 2}), plane);

    // The plane does not cover this area, so a new one spans both: {0, 0, 3, 3} and {4, 2, 7, 5}
    // give {0, 0, 7, 5}.
    const auto both = cache.PlaneFor(frame, right);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->Area(), (Rect{0, 0, 7, 5}));
    EXPECT_EQ(plane->Area(), left) << "a search that holds the old plane keeps it whole";

    // The same pixels in another picture, or another byte of the same: the plane is not theirs.
    const auto copy = std::make_shared<const Picture>(*first);
    EXPECT_EQ(cache.PlaneFor(FrameView{copy}, left), nullptr);
    // The request for the copy made the cache forget the first picture, which now counts as new
    // again.
    EXPECT_EQ(cache.PlaneFor(frame, left), nullptr);
    EXPECT_EQ(cache.PlaneFor(FrameView{first, 0}, left), nullptr);
    EXPECT_EQ(cache.PlaneFor(FrameView{first, 0}, left)->AtInside(0, 2), 120);

    EXPECT_EQ(cache.PlaneFor(FrameView{}, left), nullptr);
    EXPECT_EQ(cache.PlaneFor(frame, {8, 0, 9, 1}), nullptr) << "outside the frame";
}

}  // namespace
}  // namespace kep
