#include <gmock/gmock.h>

#include "app/setup/system/camera_pages.h"
#include "app/setup/system/stage_pages.h"
#include "app/setup/system/tool_page.h"
#include "app/shell/main_app.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

/// An analogue grabber of a given type and kind, which is all the video page asks of it.
class Grabber : public CVision {
public:
    Grabber(int type, int kind) : m_type{type}, m_kind{kind} {}
    int GetType() const override { return m_type; }
    int GetClearType() const override { return m_kind; }

private:
    int m_type;
    int m_kind;
};

class DevicePages : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 30}); }

    /// The page alone in a sheet, filled and, after OK, stored as the system set-up does it.
    template <class Page, class... Made>
    bool RunPage(SetupContext context, Made&&... made) {
        Page page{context, std::forward<Made>(made)...};
        page.Load(context);
        CKESheet sheet{TextId::System};
        sheet.AddPage(page);
        if (!sheet.DoModal())
            return false;
        page.Store(context);
        return true;
    }

    SetupContext Context(CVision& camera, double factor = 1.0) {
        return {Engine(), Settings(), App().Motion(), App().Zoom(), camera, factor};
    }
};

TEST_F(DevicePages, TheVideoPageOffersWhatTheGrabberHas) {
    struct Case {
        int type;
        int kind;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    } cases[] = {
        {3, 1, {"NTSC", "PAL", "Composite", "S Video", "RS170"}, {"Y/C", "RGB"}},
        {4, 1, {"Composite", "Y/C", "RS170"}, {"S Video"}},
        {5, 1, {"Composite", "S Video"}, {"RS170"}},
        {6, 1, {"Composite"}, {"NTSC", "PAL"}},
        {3, 6, {"NTSC"}, {"PAL"}},
        {7, 1, {"RS170", "RGB", "NTSC"}, {"Composite", "S Video"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", kind " << c.kind);
        Grabber grabber{c.type, c.kind};
        dialogs.Expect([&c](WindowDriver& sheet) {
            for (const std::string& name : c.shown)
                EXPECT_TRUE(sheet.IsShown(name)) << name;
            for (const std::string& name : c.hidden)
                EXPECT_FALSE(sheet.IsShown(name)) << name;
            sheet.Cancel();
        });
        RunPage<CSysVideoPage>(Context(grabber));
    }
}

TEST_F(DevicePages, TheControllerStagePageShowsEachLengthInTheUnitToItsDigits) {
    AXIS_CONFIG& x = App().Motion().GetAxisConfig(kAxisX);
    x.size = 10.0;
    x.speed = 1.0;
    x.accel = 80.4;
    x.highAccel = 60.0;
    ASSERT_LT(App().Motion().GetSetting(MotionSetting::SpeedUnit), 2) << "speeds in lengths";
    ASSERT_GE(App().Motion().GetSetting(MotionSetting::AccelUnit), 2) << "slopes raw";
    Settings().motion.linearMaps.at(kAxisX) = {.nominal = 1.0, .actual = 1.0005};
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::Size), "254.00");
        EXPECT_EQ(sheet.TextOf(Id::Speed), "25.4000");
        EXPECT_EQ(sheet.TextOf(Id::Acceleration), "80") << "raw, whatever the unit";
        EXPECT_EQ(sheet.TextOf(Id::Nominal), "1.0000000000");
        EXPECT_EQ(sheet.TextOf(Id::Actual), "1.0005000000");
        sheet.Type(Id::Size, "127");
        sheet.Type(Id::JogHighAccel, "75");
        sheet.Ok();
    });
    CVision camera;
    ASSERT_TRUE(RunPage<CSysStagePage1000>(Context(camera, 25.4)));
    EXPECT_DOUBLE_EQ(App().Motion().GetAxisConfig(kAxisX).size, 5.0);
    EXPECT_DOUBLE_EQ(App().Motion().GetAxisConfig(kAxisX).highAccel, 75.0);
    EXPECT_DOUBLE_EQ(App().Motion().GetAxisConfig(kAxisX).accel, 80.4) << "shown rounded, kept";
    EXPECT_DOUBLE_EQ(App().Motion().GetAxisConfig(kAxisX).calibration, 1.0005);
}

}  // namespace
}  // namespace kep
