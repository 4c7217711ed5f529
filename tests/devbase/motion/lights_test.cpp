/*
 * Checks the bytes that CMotion's lights put on a serial line, with a pseudo terminal standing in
 * for the controller behind COM1. A test picks a light type, usually fits the channels, calls
 * InitLight, then sets levels and compares what arrived. Taking the received bytes also empties
 * them, so a check covers only what was sent since the last take.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "devbase/motion/motion.h"
#include "platform/threads/clock.h"
#include "tests/kit/platform/pseudo_terminal.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using namespace testing;

struct Lights : Test {
    void FitAllChannels(int type, int port = 0) {
        motion.SetLightType(type, port);
        motion.EnableLightTop(true);
        motion.EnableLightBot(true);
        motion.EnableLightAux(true);
    }

    std::vector<int> Sent() {
        std::vector<int> bytes;
        for (const unsigned char byte : controller.TakeReceived())
            bytes.push_back(byte);
        return bytes;
    }

    VirtualClock clock;
    PseudoTerminal controller;
    // Must follow the controller, whose device name it needs: members are built in the order of
    // their declaration.
    TempInstallation installation{"[Ports]\nCOM1=" + controller.Device()};
    CMotion motion;
};

TEST_F(Lights, ChannelCommandsArriveByteForByte) {
    FitAllChannels(kLightThreeChannel);
    ASSERT_TRUE(motion.InitLight(true));
    EXPECT_THAT(Sent(), ElementsAreArray({33, 48, 83, 86, 96,  0, 13, 13,     // top
                                          33, 48, 83, 86, 224, 0, 13, 13,     // auxiliary
                                          33, 48, 83, 86, 160, 0, 13, 13}));  // bottom
    // 150 is held at 100, which adds 31 * 256 + 224 = 8160 to the 96, 0 sent at the start. For the
    // bottom channel 50 adds 24 * 256 + 192 = 6336, so the bytes do not grow in proportion to the
    // level.
    motion.SetLightTop(150);
    EXPECT_THAT(Sent(), ElementsAre(33, 48, 83, 86, 127, 224, 13, 13));
    EXPECT_EQ(motion.GetLightTop(), 100);
    motion.SetLightBot(50);
    EXPECT_THAT(Sent(), ElementsAre(33, 48, 83, 86, 184, 192, 13, 13));
    motion.SetLightAux(1);
    EXPECT_THAT(Sent(), ElementsAre(33, 48, 83, 86, 230, 0, 13, 13));
    EXPECT_TRUE(motion.InitLight(true)) << "the port that it holds is no obstacle";
}

TEST_F(Lights, QuadrantCommandsGoTwiceAndOnlyOnAChange) {
    FitAllChannels(kLightQuadrant);
    ASSERT_TRUE(motion.InitLight(true));
    EXPECT_THAT(Sent(),
                ElementsAreArray({240, 1, 15, 1, 240, 1, 15, 1, 240, 2, 15, 1, 240, 2, 15, 1,
                                  240, 3, 15, 1, 240, 3, 15, 1, 240, 4, 15, 1, 240, 4, 15, 1}));
    // None of these three sends: the first changes nothing, 16 is past the last index, and this
    // type has no command for the top channel.
    motion.SetLightQuad(0, 0);
    motion.SetLightQuad(16, 50);
    motion.SetLightTop(50);
    EXPECT_THAT(Sent(), IsEmpty());
    // Indexes count from 0 but go out from 1, so 2 is sent as 3; the level goes out as 40 * 255 /
    // 100 = 102.
    motion.SetLightQuad(2, 40);
    EXPECT_THAT(Sent(), ElementsAre(240, 3, 15, 102, 240, 3, 15, 102));
    motion.SetLightQuad(1, 200);
    EXPECT_THAT(Sent(), ElementsAre(240, 2, 15, 255, 240, 2, 15, 255));
    // Only the byte sent is capped at 255; the level kept is the 200 asked for.
    EXPECT_EQ(motion.GetLightQuad(1), 200);
}

TEST_F(Lights, StartingThemOffSetsEveryLevelBack) {
    FitAllChannels(kLightThreeChannel);
    ASSERT_TRUE(motion.InitLight(true));
    motion.SetLightTop(80);
    motion.SetLightBot(70);
    ASSERT_EQ(motion.GetLightTop(), 80);
    Sent();
    EXPECT_TRUE(motion.InitLight(false));
    EXPECT_THAT(std::tuple(motion.GetLightTop(), motion.GetLightBot(), motion.GetLightAux()),
                FieldsAre(2, 2, 2));
    EXPECT_EQ(motion.GetLightQuad(0), -1);
    EXPECT_EQ(motion.GetLightQuad(15), -1);
    EXPECT_EQ(motion.GetLightQuad(16), 0);
    EXPECT_EQ(motion.GetLightQuad(-1), 0);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(Lights, AControllerWithoutLightsFittedSendsThemNothing) {
    motion.SetLightType(kLightThreeChannel, 0);
    EXPECT_TRUE(motion.InitLight(true));
    motion.SetLightTop(50);
    EXPECT_THAT(Sent(), IsEmpty());
    // The level is not stored either, and stays at its starting value.
    EXPECT_EQ(motion.GetLightTop(), 2);
}

TEST_F(Lights, TheChannelOfAFocusLaserIsNoLight) {
    motion.SetSetting(MotionSetting::LightOptions, kAuxIsLaserBeam);
    FitAllChannels(kLightThreeChannel);
    ASSERT_TRUE(motion.InitLight(true));
    Sent();
    motion.SetLightAux(80);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_EQ(motion.GetLightAux(), 0);
}

// Port 5 has no entry in the fixture's port list, which matters only once InitLight is asked to
// turn the lights on.
TEST_F(Lights, AMissingPortIsReportedOnlyWhenTheLightsAreWanted) {
    FitAllChannels(kLightThreeChannel, 5);
    EXPECT_TRUE(motion.InitLight(false));
    EXPECT_FALSE(motion.InitLight(true));
}

}  // namespace
}  // namespace kep
