#include <gmock/gmock.h>

#include <array>
#include <cstring>
#include <vector>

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

TEST(CounterCard, TurnsCountsIntoPositionsAndReadOutsToTheDigit) {
    const auto driver = FakeDriver("CH365DLL");
    auto* registers = static_cast<unsigned char*>(dlsym(driver.get(), "g_registers"));
    const auto countX = [&](std::int32_t pulses) { std::memcpy(registers + 4, &pulses, 3); };
    // A card that failed to open refuses every byte and leaves the caller's byte alone.
    ASSERT_FALSE(CIOM_OpenDevice(1));
    unsigned char untouched = 0x5C;
    EXPECT_EQ(CIOM_ReadIoByte(0, 3, &untouched), 0);
    EXPECT_EQ(untouched, 0x5C);
    EXPECT_EQ(CardReady(0), 0);
    ASSERT_TRUE(CIOM_OpenDevice(0));

    for (const auto& [bytes, count] :
         {std::pair{std::array<unsigned char, 3>{0xFF, 0xFF, 0xFF}, -1},
          {{0x00, 0x00, 0x80}, -8388608},
          {{0xFF, 0xFF, 0x7F}, 8388607},
          {{0x34, 0x12, 0x00}, 0x1234}}) {
        std::memcpy(registers + 4, bytes.data(), 3);
        EXPECT_EQ(CIOM_XReadOut(0), count);
    }

    set_disp_resolution(0, 0.005F);
    set_mul_factor(0, 1);
    EXPECT_FLOAT_EQ(disp_resolution(0), 0.005F);
    countX(0);
    XRefZero(0);
    for (const auto& [pulses, shown] : {std::pair{200, 1.0F}, {-201, -1.005F}, {0, 0.0F}}) {
        countX(pulses);
        EXPECT_FLOAT_EQ(XReadOut(0), shown) << pulses;
    }
    // Half a count rounds away from zero, both ways.
    set_mul_factor(0, 0.5F);
    EXPECT_FLOAT_EQ(disp_cony(0, 3), 0.010F);
    EXPECT_FLOAT_EQ(disp_cony(0, -3), -0.010F);
    set_mul_factor(0, 1);

    countX(37);
    for (const auto& [shown, counts] : {std::pair{-1.0F, -200}, {0.0024F, 0}, {-0.0026F, -1}}) {
        XPreset(0, shown);
        EXPECT_EQ(XPosition(0), counts) << shown;
    }
    XZero(0);
    EXPECT_EQ(XPosition(0), 0);
    XMachinePreset(0, 1000);
    EXPECT_EQ(XPosition(0), 1000);
    countX(40);
    EXPECT_EQ(XPosition(0), 1003);

    // A power cycle: the counter restarts at 0 and the position goes on from the last one read.
    XPositionRecall(0);
    EXPECT_EQ(CIOM_XReadOut(0), 0);
    EXPECT_EQ(XPosition(0), 1003);
    countX(2);
    EXPECT_EQ(XPosition(0), 1005);

    // At the reference mark the carried counts go; a recall keeps the preset, a zero clears it.
    XRefRecall(0);
    countX(0);
    EXPECT_EQ(XPosition(0), 963);
    XRefZero(0);
    countX(-5);
    EXPECT_EQ(XPosition(0), -5);
}

TEST(CounterCard, TouchesItsRegistersInTheOrderTheCardExpects) {
    const auto driver = FakeDriver("CH365DLL");
    auto* accesses = static_cast<unsigned*>(dlsym(driver.get(), "g_accesses"));
    auto* count = static_cast<unsigned*>(dlsym(driver.get(), "g_accessCount"));
    ASSERT_TRUE(CIOM_OpenDevice(0));
    const auto taken = [&](auto work) {
        *count = 0;
        work();
        return std::vector<unsigned>(accesses, accesses + *count);
    };
    constexpr unsigned kWrite = 0x100;
    using testing::ElementsAre;
    EXPECT_THAT(taken([] { CIOM_YReadOut(0); }), ElementsAre(10, 9, 8));
    EXPECT_THAT(taken([] { CIOM_ReadRam(0, 0x11C); }), ElementsAre(31, 30, 29, 28));
    EXPECT_THAT(taken([] { CIOM_WriteRam(0, 40, 5); }),
                ElementsAre(kWrite + 43, kWrite + 42, kWrite + 41, kWrite + 40));
    EXPECT_THAT(taken([] { CIOM_ZClr(0); }), ElementsAre(kWrite + 15));
    // A zero at the mark scans first, then clears the preset and the last position.
    EXPECT_THAT(taken([] { XRefZero(0); }),
                ElementsAre(7, kWrite + 19, kWrite + 18, kWrite + 17, kWrite + 16, kWrite + 35,
                            kWrite + 34, kWrite + 33, kWrite + 32));
    // A recall clears the last position, then scans.
    EXPECT_THAT(taken([] { YRefRecall(0); }),
                ElementsAre(kWrite + 39, kWrite + 38, kWrite + 37, kWrite + 36, 11));
}

}  // namespace
}  // namespace kep
