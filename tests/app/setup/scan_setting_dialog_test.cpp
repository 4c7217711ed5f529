/*
 * Drives the scan setting dialog, which stores a pause in seconds among the program's settings and
 * a scan speed in the engine's control record. The speed is shown in the chosen unit but stored in
 * inches. Set types both values and presses OK.
 */
#include <gmock/gmock.h>

#include "engine/core/control.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/ui/clipping.h"

namespace kep {
namespace {

using testing::IsEmpty;

class ScanSetting : public ProgramTest {
protected:
    void SetUp() override {
        Start({.model = 3000});
        Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    }

    void Set(const char* pause, const char* speed) {
        dialogs.Expect([=](WindowDriver& dialog) {
            dialog.Type(Id::PauseTime, pause);
            dialog.Type(Id::ScanSpeed, speed);
            dialog.Ok();
        });
        Command(CommandId::ScanSetting);
    }
};

TEST_F(ScanSetting, StoresThePauseInSecondsAndTheSpeedInInches) {
    // With millimetres chosen, 12.7 is stored as 12.7 / 25.4 = 0.5.
    Set("2", "12.7");
    EXPECT_EQ(Settings().program.delay, 2.0);
    EXPECT_DOUBLE_EQ(Engine().GetControl().inspectSpeed, 0.5);
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_EQ(dialog.TextOf(Id::PauseTime), "2.0");
        EXPECT_EQ(dialog.TextOf(Id::ScanSpeed), "12.70");
        EXPECT_THAT(LayoutFaults(dialog.Window()), IsEmpty());
        dialog.Screenshot("scan_setting");
        dialog.Cancel();
    });
    Command(CommandId::ScanSetting);
}

TEST_F(ScanSetting, ABareOkKeepsTheExactValuesAndNoNumberStoresZero) {
    // Neither value survives rounding to the decimals shown, so storing the text back would change
    // them. An untouched field must leave its value alone.
    Settings().program.delay = 1.0 / 3.0;
    Engine().GetControl().inspectSpeed = 0.123456789;
    dialogs.Expect([](WindowDriver& dialog) { dialog.Ok(); });
    Command(CommandId::ScanSetting);
    EXPECT_EQ(Settings().program.delay, 1.0 / 3.0);
    EXPECT_EQ(Engine().GetControl().inspectSpeed, 0.123456789);
    // Neither a lone point nor an empty field holds a number, and both are stored as 0.
    Set(".", "");
    EXPECT_EQ(Settings().program.delay, 0.0);
    EXPECT_EQ(Engine().GetControl().inspectSpeed, 0.0);
}

}  // namespace
}  // namespace kep
