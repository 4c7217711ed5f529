/*
 * Places a part with one stone in view, measures it with the circle tool on the rendered image and
 * grades the outcome. The fixture stands the workstation near the stone; Grade places the tool,
 * measures through a ToolStoneCamera and leaves the sizes in `values`. Results of one grading stay
 * in the engine for the next, so their indexes run on within a test.
 */
#include <gmock/gmock.h>

#include "engine/core/records/result.h"
#include "engine/devices/digital_io.h"
#include "engine/geometry/stones/stone_grading.h"
#include "engine/geometry/stones/tool_stone_camera.h"
#include "tests/kit/engine/image_tools.h"

namespace kep {
namespace {

constexpr PartPoint kStone{3.1_mm, -2.4_mm};

// The size goes into the second value, the one a round stone is graded by.
CStone Round(double size, double tolerance) {
    CStone stone;
    stone.m_values[1] = size;
    stone.m_plus = stone.m_minus = tolerance;
    return stone;
}

class RenderedStone : public testing::Test {
protected:
    RenderedStone() {
        // Standing 0.2 and 0.1 mm away puts the stone off the middle of the view.
        ws.StandAt(kStone.x + 0.2_mm, kStone.y - 0.1_mm);
        ws.engine.GetControl().resultDigits = 3;
        ws.engine.GetControl().unitFactor = 25.4;
    }
    StoneVerdict Grade(CStone& record, const StoneChoice& neighbours, const char* name) {
        // The tool as it is placed, dropping outliers of its own accord.
        PlaceToolOver(ws, ToolType::Circle, kStone, {60, 140});
        ToolStoneCamera camera{ws.engine};
        return MeasureStone(ws.engine, camera, record, neighbours, name, values);
    }

    Workstation ws;
    StoneValues values{};
};

TEST_F(RenderedStone, ARoundStoneIsMeasuredAndGradedByItsSize) {
    ws.Place(Part{}.Disc(kStone, 2.0_mm));
    CStone small = Round(1.9_mm, 0.02_mm), right = Round(2.0_mm, 0.02_mm),
           large = Round(2.1_mm, 0.02_mm);
    // The record itself is the stone's own size, so the first place stays null. The others are the
    // size below, the one above and the one after that.
    const StoneVerdict own = Grade(right, {nullptr, &small, &large, nullptr}, "Round1");
    ASSERT_TRUE(own.measured);
    RecordProperty("diameters", testing::PrintToString(values));
    // The inner and outer circles keep the points on one side of the edge's noise.
    EXPECT_NEAR(values[0], 2.0_mm, 0.6 * ws.PixelSize());
    EXPECT_NEAR(values[1], 2.0_mm, 0.6 * ws.PixelSize());
    EXPECT_LT(values[0], values[1]);
    EXPECT_NEAR(values[2], 2.0_mm, 0.15 * ws.PixelSize());
    EXPECT_EQ(own.grade, StoneGrade::Within);
    // The least-squares size in values[2] is not filed, which leaves two results.
    ASSERT_EQ(ws.engine.GetResultTotal(), 2);
    EXPECT_EQ(ws.engine.GetResult(0)->m_strTitle, "Min");
    EXPECT_EQ(ws.engine.GetResult(1)->m_strName, "Round1");

    // The same stone measured against the size below it grades as the next size.
    const StoneVerdict next = Grade(small, {nullptr, nullptr, &right, &large}, "Round2");
    // At 2.0 mm the stone misses 1.9 by 0.1, five times the tolerance, and fits the size above.
    EXPECT_EQ(next.grade, StoneGrade::Next);
    EXPECT_TRUE(next.pass);
}

TEST_F(RenderedStone, AnOvalStoneGivesItsLengthAndWidthAndFailsOnACheckedDimension) {
    ws.Place(Part{}.Ellipse(kStone, 2.4_mm, 1.6_mm, 0.3));
    CStone oval = Round(1.6_mm, 0.01_mm);
    oval.m_shape = static_cast<std::uint16_t>(StoneShape::Oval);
    // The stone measures about 2.4 mm, 0.1 over with a tolerance of 0.01, while its width is on
    // its nominal 1.6.
    oval.m_values[0] = 2.3_mm;  // a stone too long
    const StoneVerdict checked = Grade(oval, {}, "Oval1");
    ASSERT_TRUE(checked.measured);
    RecordProperty("length and width", testing::PrintToString(values));
    EXPECT_NEAR(values[0], 2.4_mm, 1.0 * ws.PixelSize());
    EXPECT_NEAR(values[1], 1.6_mm, 1.0 * ws.PixelSize());
    EXPECT_EQ(checked.grade, StoneGrade::Fail);

    oval.m_check[0] = 0;
    const StoneVerdict unchecked = Grade(oval, {}, "Oval2");
    EXPECT_EQ(unchecked.grade, StoneGrade::Within) << "a failed A that is not checked passes";
    // The first grading filed results 0 and 1, so 2 is the length from the second: it still fails
    // by itself although the stone passes.
    EXPECT_FALSE(ws.engine.GetResult(2)->Passed());
}

}  // namespace
}  // namespace kep
