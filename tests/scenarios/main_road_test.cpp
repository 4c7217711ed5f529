// The main road on a model 30 from an empty installation, as far as the window leads today: a
// picture of two holes is opened, millimetres and the data file are chosen, and the circle tool
// laid over one hole calibrates the pixel size. No command starts teaching a step yet: the demo's
// maker teaches them, and DemoRun takes the road up from there.
#include <gmock/gmock.h>

#include "app/measpages/rect_calibration.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "sim/sample_part.h"
#include "support/picture/lead_image.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

constexpr int kFileSwitchedOn = 256;

class MainRoad : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 30});
        const auto picture = home / "Image/holes.bmp";
        ASSERT_TRUE(CLeadImage{Render(SamplePart(SampleCondition::Good), SampleOptics(), {})}.Save(
            picture));
        desktop.WillChoose(picture);
        Window().Command(CommandId::OpenImage);
    }
};

TEST_F(MainRoad, TheHoleCalibratesThePixelSizeAndTheSettingsOutlastARestart) {
    ASSERT_EQ(App().Camera().GetImageSize(), SampleOptics().imageSize);
    WindowDriver window = Window();
    window.Command(CommandId::SwitchUnit);
    EXPECT_EQ(Engine().GetControl().unit, LengthUnit::Millimetre);
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(Id::Output);
        sheet.SetChecked(Id::File);
        sheet.Ok();
    });
    window.Command(CommandId::ResultFormat);
    EXPECT_NE(Engine().GetControl().outputFile & kFileSwitchedOn, 0);

    window.Command(CommandId::CircleTool);
    ASSERT_EQ(Engine().GetToolID(), ToolType::Circle);
    WindowDriver panel{Doc().GetView(Pane::ToolPanel)->Widget()};
    // Over the left hole, 5 mm left of the middle and 75 pixels across.
    panel.Type(Id::CenterX, "-125");
    panel.Type(Id::CenterY, "0");
    panel.Type("R", "50");
    panel.Type("r", "25");
    EXPECT_EQ(Engine().GetToolPos0(), (Point{-125, 0}));
    EXPECT_EQ(Engine().GetToolSize(), (ToolSize{25, 50}));

    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Choose(Id::Type, CCalibrateRectPage::kCircle);
        sheet.Type(EngineText::Diameter, "3");
        sheet.SetChecked(Id::CalibrateSelectedArea);
        sheet.Click(TextId::Calibrate);
        sheet.Ok();
    });
    window.Command(CommandId::VideoCalibration);
    const double pixel = SampleOptics().pixelWidth;
    EXPECT_NEAR(Engine().GetControl().pixelX, pixel, pixel * 0.003);
    EXPECT_NEAR(Engine().GetControl().pixelY, pixel, pixel * 0.003);
    const double calibrated = Engine().GetControl().pixelX;

    Restart();
    EXPECT_NEAR(Engine().GetControl().pixelX, calibrated, 1e-10) << "kept to ten decimals";
    EXPECT_EQ(Engine().GetControl().unit, LengthUnit::Millimetre);
    EXPECT_NE(Engine().GetControl().outputFile & kFileSwitchedOn, 0);
    EXPECT_EQ(App().Camera().GetImageSize(), SampleOptics().imageSize);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

}  // namespace
}  // namespace kep
