/*
 * Lets the calibration find a simulated hole or plate in the camera image and measure it in
 * pixels. StartOn puts the part under the live camera and sets a tool type and an interval as
 * markers, and ExpectToolsPutBack then checks that the search restored both, whether it succeeded
 * or not.
 */
#include <gmock/gmock.h>

#include "app/setup/calibration_target.h"
#include "engine/tools/finders/tool_types.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;

constexpr double kPixel = 0.01_mm;  // of the simulated optics

class CalibrationTargetTest : public ProgramTest {
protected:
    /// The stage stands off the origin, so that the target is not where everything cancels.
    void StartOn(const Part& part) {
        Start({.model = 3000, .simulated = true, .part = part});
        Command(CommandId::LiveImage);
        Engine().EditTool(ToolType::Circle);
        Engine().SetToolInterval(3);
    }

    void ExpectToolsPutBack() {
        EXPECT_EQ(Engine().GetToolID(), ToolType::Circle);
        EXPECT_EQ(Engine().GetToolInterval(), 3);
    }
};

TEST_F(CalibrationTargetTest, MeasuresARoundTargetInPixels) {
    StartOn(Part{}.Hole({0.05_mm, -0.03_mm}, 2.0_mm));
    CalibrationTarget target{Engine()};
    TargetSize size;
    ASSERT_TRUE(target.FindCircleTarget(size));
    // 2.0 mm at 0.01 mm a pixel is 200 pixels.
    EXPECT_NEAR(size.x, 2.0_mm / kPixel, 0.5);
    EXPECT_NEAR(size.y, 2.0_mm / kPixel, 0.5);
    // The hole lies 0.05 mm to the right of the image centre, which is 5 pixels.
    EXPECT_NEAR(target.m_centerX, 320 + 5, 1);
    EXPECT_NEAR(target.m_centerY, 240 + 3, 1) << "the image's y points down";
    ExpectToolsPutBack();
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

TEST_F(CalibrationTargetTest, MeasuresARectangleAcrossItsSides) {
    StartOn(Part{}.Plate({0, 0}, 2.4_mm, 1.6_mm));
    CalibrationTarget target{Engine()};
    TargetSize size;
    ASSERT_TRUE(target.FindRectTarget(size));
    EXPECT_NEAR(size.x, 2.4_mm / kPixel, 0.5);
    EXPECT_NEAR(size.y, 1.6_mm / kPixel, 0.5);
    ExpectToolsPutBack();
}

TEST_F(CalibrationTargetTest, RefusesTargetsTooSmallOrTooNearTheBorder) {
    // The first hole is 12 pixels wide. The second is 400, which leaves 40 pixels above and below
    // it in an image 480 high.
    for (const Part& part : {Part{}.Hole({0, 0}, 0.12_mm), Part{}.Hole({0, 0}, 4.0_mm)}) {
        StartOn(part);
        CalibrationTarget target{Engine()};
        TargetSize size;
        EXPECT_FALSE(target.FindCircleTarget(size));
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre("Fail to find the target!"));
        ExpectToolsPutBack();
        Exit();
    }
}

TEST_F(CalibrationTargetTest, AToolWithoutEdgesFailsTheCalibration) {
    StartOn(Part{}.Hole({0, 0}, 2.0_mm));
    CalibrationTarget target{Engine()};
    // The centre is set by hand in place of a search. This point is about 260 pixels from the
    // middle of the hole, whose radius is 100, so the tool meets no edge.
    target.m_centerX = 100;  // a blank corner of the plate
    target.m_centerY = 100;
    TargetSize size{1, 1};
    EXPECT_FALSE(target.MeasureCircleTarget(40, 40, size));
}

}  // namespace
}  // namespace kep
