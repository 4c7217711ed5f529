/*
 * Pins down, pixel by pixel, which points hit a tool shape's centre handle and its ring between
 * the two radii, and how the scroll origin shifts both.
 */
#include "app/toolpanels/tool_shape.h"

#include <gtest/gtest.h>

namespace kep {
namespace {

TEST(ToolShape, HitsTheCentreAndTheRingByWholePixels) {
    CToolShape shape;
    shape.SetShape(60, 65, 30, 40);
    struct Case {
        Point at;
        bool centre;
        bool ring;
    };
    for (const Case& c :
         {Case{{66, 65}, true, false}, Case{{67, 65}, false, false}, Case{{90, 65}, false, true},
          Case{{100, 65}, false, true}, Case{{89, 65}, false, false}, Case{{101, 65}, false, false},
          Case{{60, 95}, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(shape.HitCentre(c.at.x, c.at.y), c.centre);
        EXPECT_EQ(shape.HitRing(c.at.x, c.at.y), c.ring);
    }
    // The square reaches 45 pixels from the centre, 5 beyond the outer radius: 60 - 45 = 15, 60 +
    // 45 = 105.
    EXPECT_EQ(shape.GetCentreRect(), (Rect{15, 20, 105, 110}));
}

TEST(ToolShape, TheFormsScrollOffsetMovesTheHitAreas) {
    CToolShape shape;
    shape.SetShape(60, 65, 30, 40);
    shape.SetOrigin(0, 20);
    // The origin is subtracted, so the centre moves from 65 to 65 - 20 = 45.
    EXPECT_TRUE(shape.HitCentre(60, 45));
    EXPECT_FALSE(shape.HitCentre(60, 65));
    EXPECT_EQ(shape.GetCentreRect(), (Rect{15, 0, 105, 90}));
}

}  // namespace
}  // namespace kep
