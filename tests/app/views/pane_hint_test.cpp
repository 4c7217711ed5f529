/*
 * Paints a long hint on a white off-screen surface and judges the wrapping from the pixels left
 * there.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "app/views/pane_hint.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/color.h"
#include "platform/drawing/surface.h"

namespace kep {
namespace {

// Right and bottom are exclusive, so an area may end at the surface's own width and height; an
// empty area has no ink.
bool Inked(const Surface& surface, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (surface.GetPixel({x, y}) != kWhite)
                return true;
        }
    }
    return false;
}

// An empty pane narrower than its hint shows the hint whole, on as many lines as it takes.
TEST(PaneHint, BreaksBetweenWordsToStayWithinANarrowPane) {
    constexpr Size kPane{240, 200};
    Surface surface{kPane, kWhite};
    Canvas canvas{surface};
    DrawHint(canvas,
             "No pictures yet: right-click here and choose Load Images... to show a "
             "folder of them.");
    const Size letter = canvas.TextExtent("x");
    // The strip is one "x" wide and must stay blank.
    EXPECT_FALSE(Inked(surface, {kPane.width - letter.width, 0, kPane.width, kPane.height}))
        << "runs to the right edge";
    // A blank surface would pass the check above; ink lower than four letter heights rules that
    // out.
    EXPECT_TRUE(Inked(surface, {0, 4 * letter.height, kPane.width, kPane.height}))
        << "goes on below the first lines";
}

}  // namespace
}  // namespace kep
