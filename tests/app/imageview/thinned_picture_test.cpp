#include "app/imageview/thinned_picture.h"
#include "platform/drawing/surface.h"

namespace kep {
namespace {

/// Every pixel differs, and red is never blue, so a swap or a flip shows.
Picture Numbered(Size size) {
    Picture picture{size, 24};
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            picture.SetColor(
                x, y,
                Color{static_cast<std::uint8_t>(100 + x), 0, static_cast<std::uint8_t>(10 + y)});
    return picture;
}

TEST(ThinnedPicture, LeavesGapsByItsStep) {
    struct Case {
        int step;
        std::vector<int> drawn;  // of the first seven columns, and as many rows
    };
    for (const Case& c : {
             Case{0, {0, 1, 2, 3, 4, 5, 6}},
             Case{1, {0, 2, 4, 6}},
             Case{-1, {0, 1, 3, 4, 6}},
         }) {
        SCOPED_TRACE(c.step);
        const Picture picture = Numbered({7, 7});
        Surface layer{{12, 12}};
        DrawThinnedPicture(layer, picture.View(), c.step, {2, 3});
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool drawn = std::ranges::count(c.drawn, x) && std::ranges::count(c.drawn, y);
                EXPECT_EQ(layer.GetPixel({2 + x, 3 + y}), drawn ? picture.ColorAt(x, y) : kBlack)
                    << x << ", " << y;
            }
    }
}

TEST(ThinnedPicture, ReadsBlueFirstAndKeepsTheRowsTheirWayUp) {
    // Bottom row first in memory: blue, green, red.
    const std::vector<std::uint8_t> bytes{
        200, 0,  10, /* the bottom row */
        30,  60, 90, /* the top row */
    };
    const PictureView picture = PictureView::BottomUp(bytes, {1, 2}, 24);
    Surface layer{{1, 2}};
    DrawThinnedPicture(layer, picture, 0, {0, 0});
    EXPECT_EQ(layer.GetPixel({0, 0}), (Color{90, 60, 30}));
    EXPECT_EQ(layer.GetPixel({0, 1}), (Color{10, 0, 200}));
}

}  // namespace
}  // namespace kep
