#include <gtest/gtest.h>

#include <cstring>

#include "capture/iocard/io_card.h"
#include "fake_driver.h"

namespace kep {
namespace {

TEST(CounterCard, KeepsItsPositionAcrossPowerCycles) {
    const auto driver = FakeDriver("CH365DLL");
    auto* registers = static_cast<unsigned char*>(dlsym(driver.get(), "g_registers"));
    const auto countY = [&](std::int32_t pulses) { std::memcpy(registers + 8, &pulses, 3); };
    const auto powerCycle = [&] {
        countY(0);
        YPositionRecall(0);
    };
    EXPECT_FALSE(CIOM_OpenDevice(1));
    ASSERT_TRUE(CIOM_OpenDevice(0) && CardReady(0));
    set_disp_resolution(0, 0.005F);
    set_mul_factor(0, 1);

    countY(-201);
    EXPECT_FLOAT_EQ(YReadOut(0), -1.005F);
    YPreset(0, 1.0);
    countY(-151);
    EXPECT_EQ(YPosition(0), 250);
    powerCycle();
    countY(10);
    EXPECT_EQ(YPosition(0), 260);

    YZero(0);
    powerCycle();
    EXPECT_EQ(YPosition(0), 0);
    EXPECT_EQ(XPosition(0), 0);
}

}  // namespace
}  // namespace kep
