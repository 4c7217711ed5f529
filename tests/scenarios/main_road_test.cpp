// The main road on a model 30 from an empty installation, as far as the window leads today: a
// picture of two holes is opened, and millimetres and the data file are chosen. The steps from
// the circle tool on are taught by the demo's maker, and DemoRun takes the road up from there.
#include <gmock/gmock.h>

#include "engine/core/control.h"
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

TEST_F(MainRoad, ThePictureTheUnitAndTheDataFileOutlastARestart) {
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

    Restart();
    EXPECT_EQ(Engine().GetControl().unit, LengthUnit::Millimetre);
    EXPECT_NE(Engine().GetControl().outputFile & kFileSwitchedOn, 0);
    EXPECT_EQ(App().Camera().GetImageSize(), SampleOptics().imageSize);
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
}

}  // namespace
}  // namespace kep
