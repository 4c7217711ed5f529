/*
 * Runs CZoom against pseudo terminals in place of serial ports and compares the commands it sends
 * to stepper, hex and servo drives. The fixture enters two terminals as COM1 and COM2 in a
 * temporary installation, and CZoom knows them as ports 0 and 1. A test usually sets a responder,
 * connects with Initialize, orders moves and then empties the received text through Commands, so a
 * check covers just what was sent since the last one. Lens positions are multiples of 627 counts,
 * such as 1881 for lens 3.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "devbase/zoom/zoom.h"
#include "platform/text/text.h"
#include "platform/threads/clock.h"
#include "tests/kit/platform/pseudo_terminal.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using namespace testing;

struct ZoomDriveTest : Test {
    /// The commands since the last call, each of which must end in two returns.
    static std::vector<std::string> Commands(PseudoTerminal& line) {
        // Text that ends in a separator splits into a last, empty item, which proves that the last
        // command was complete. If nothing was received, that item is the only one and the result
        // is an empty list.
        std::vector<std::string> commands =
            Split(ReplaceAll(line.TakeReceived(), "\r\r", "|"), '|');
        EXPECT_EQ(commands.back(), "");
        commands.pop_back();
        return commands;
    }

    /// Answers that it is moving once after each order.
    void PlayStepper(PseudoTerminal& line) {
        line.Respond([this](std::string_view command) -> std::string {
            if (!command.starts_with("PRINT"))
                busyPolls = 1;
            if (silent || !command.starts_with("PRINT"))
                return "";
            // Only PRINT MVG lowers the count, so other questions do not use up the one TRUE.
            // Later polls take it below zero and read FALSE until an order sets it to 1 again.
            return command == "PRINT MVG" && busyPolls-- > 0 ? "TRUE\r\n" : "FALSE\r\n";
        });
    }

    VirtualClock clock;
    std::atomic<int> busyPolls = 0;
    std::atomic<bool> silent = false;
    PseudoTerminal drive;
    PseudoTerminal second;
    // Members are built in order and destroyed in reverse: both terminals must exist before their
    // device names are used here, and zoom, declared last, goes before the ports it talks to.
    TempInstallation installation{"[Ports]\nCOM1=" + drive.Device() + "\nCOM2=" + second.Device()};
    CZoom zoom;
};

TEST_F(ZoomDriveTest, AStepperHomesAndCountsOutToTheLens) {
    PlayStepper(drive);
    ASSERT_EQ(zoom.Initialize(0, 2, ZoomDriveKind::ByType, true), ZoomStatus::Ok);
    EXPECT_THAT(Commands(drive),
                ElementsAre("PRINT BSY", "ECHO=1", "IOS 20=0", "IOS 21=12,0,0,0,0"));

    EXPECT_TRUE(zoom.MoveToLens(3));
    EXPECT_THAT(Commands(drive),
                ElementsAre("SLEW -10000, 0", "PRINT PCHG", "PRINT MVG", "PRINT PCHG", "PRINT MVG",
                            "MOVR=1881", "PRINT PCHG", "PRINT MVG", "PRINT PCHG", "PRINT MVG"));
    EXPECT_EQ(zoom.GetCount(0), 1881);

    EXPECT_TRUE(zoom.MoveToLens(3));
    EXPECT_FALSE(zoom.MoveToLens(11));
    EXPECT_EQ(zoom.Initialize(), ZoomStatus::Ok);
    EXPECT_THAT(Commands(drive), IsEmpty());
}

TEST_F(ZoomDriveTest, RelativeMovesCountFromHomeAfterHoming) {
    PlayStepper(drive);
    ASSERT_EQ(zoom.Initialize(0, 2, ZoomDriveKind::Stepper, true), ZoomStatus::Ok);
    zoom.SetFocus(CZoom::kRelativeMoves);
    // In this mode the first move goes out without homing. Lens 3 to lens 2 is 1254 - 1881 = -627,
    // and after MoveToHome the same lens needs the full 1254.
    EXPECT_TRUE(zoom.MoveToLens(3) && zoom.MoveToLens(2) && zoom.MoveToHome(0) &&
                zoom.MoveToLens(2));
    auto commands = Commands(drive);
    std::erase_if(commands,
                  [](auto& c) { return !c.starts_with("MOVR") && !c.starts_with("SLEW"); });
    EXPECT_THAT(commands, ElementsAre("MOVR=1881", "MOVR=-627", "SLEW -10000, 0", "MOVR=1254"));
}

TEST_F(ZoomDriveTest, AHexDriveHomesOnlyOnTheWayUp) {
    drive.Respond(
        [](std::string_view command) { return "X0001F4Y000000\r" + std::string{command} + "\r"; });
    ASSERT_EQ(zoom.Initialize(0, 1, ZoomDriveKind::ByType, true), ZoomStatus::Ok);
    EXPECT_TRUE(zoom.MoveToHome(0));
    EXPECT_TRUE(zoom.IfHomed(0));
    EXPECT_THAT(Commands(drive), ElementsAre("XH"));

    // The drive reports X at 0x1F4 = 500. Lens 10 at 6270 (0x187E) lies above that and gets XH
    // first, while 16 lies below and is sent directly. Asking for 16 again sends nothing.
    EXPECT_TRUE(zoom.MoveToLens(10) && zoom.WaitMoveDone(0));
    EXPECT_TRUE(zoom.MoveToCount(0, 16) && zoom.MoveToCount(0, 16) && zoom.MoveToLimit(1));
    zoom.Reset(1);
    EXPECT_THAT(Commands(drive), ElementsAre("XH", "XG00187E", "XG000010", "YL", "YR"));
}

TEST_F(ZoomDriveTest, AHexDriveReportsItsCountsUnasked) {
    ASSERT_EQ(zoom.Initialize(0, 1, ZoomDriveKind::Hex, true), ZoomStatus::Ok);
    const auto countsFrom = [&](std::string status) {
        const Worker talker{"drive", [&] {
                                while (Sleep(20ms))
                                    drive.Send(status + "\r");
                            }};
        return std::pair{zoom.GetCount(0), zoom.GetCount(1)};
    };
    EXPECT_THAT(countsFrom("X001A2BY000010"), Pair(6699, 16));
    // Stray characters in front cost the Y count but not X; in the next case a digit that is not
    // hexadecimal costs only its own axis.
    EXPECT_THAT(countsFrom("??X001A2BY000010"), Pair(6699, std::nullopt));
    EXPECT_THAT(countsFrom("X00#A2BY000010"), Pair(std::nullopt, 16));
}

TEST_F(ZoomDriveTest, AServoRunsNearHomeBeforeItHomes) {
    drive.Respond([](std::string_view command) { return command == "POS" ? "500\r" : ""; });
    ASSERT_EQ(zoom.Initialize(0, 1, ZoomDriveKind::Servo, true), ZoomStatus::Ok);
    EXPECT_TRUE(zoom.MoveToLens(2));
    EXPECT_THAT(Commands(drive), ElementsAre("GOHOSEQ", "POS", "POS", "LA1254", "M"));
    // The servo was last sent out to 1254, so it runs to 500 before GOHOSEQ, whereas the first
    // move homed at once.
    EXPECT_TRUE(zoom.MoveToLens(1));
    EXPECT_THAT(Commands(drive),
                ElementsAre("LA500", "M", "POS", "POS", "GOHOSEQ", "POS", "POS", "LA627", "M"));
}

TEST_F(ZoomDriveTest, ASilentDriveOfAnyKindTimesOut) {
    // Type 1 connects here without any answer, even as a stepper. The stepper waits twice before
    // it gives up, so its limits are 10000 and 10600 ms.
    for (const auto& [kind, waits] : {std::pair{ZoomDriveKind::Stepper, 2},
                                      {ZoomDriveKind::Hex, 1},
                                      {ZoomDriveKind::Servo, 1}}) {
        ASSERT_EQ(zoom.Initialize(0, 1, kind, true), ZoomStatus::Ok);
        const TimePoint start = Now();
        EXPECT_FALSE(zoom.MoveToLens(2));
        EXPECT_GE(Since(start), waits * 5000ms);
        EXPECT_LT(Since(start), waits * 5300ms);
    }
}

TEST_F(ZoomDriveTest, AMoveThatTimedOutIsRepeatedFromHome) {
    PlayStepper(drive);
    ASSERT_EQ(zoom.Initialize(0, 2, ZoomDriveKind::Stepper, true), ZoomStatus::Ok);
    zoom.SetFocus(CZoom::kRelativeMoves);
    // Silence may start only after Initialize, which needs an answer for type 2. After the failed
    // move the next one homes first, even with relative moves, and counts the full 1254 from
    // there.
    silent = true;
    EXPECT_FALSE(zoom.MoveToLens(2));
    Commands(drive);
    silent = false;
    EXPECT_TRUE(zoom.MoveToLens(2));
    EXPECT_THAT(Commands(drive), IsSupersetOf({"SLEW -10000, 0", "MOVR=1254"}));
}

TEST_F(ZoomDriveTest, ConnectingTellsNoPortFromNoAnswerAndSearchesTwoPorts) {
    EXPECT_EQ(zoom.Initialize(4, 2, ZoomDriveKind::Stepper, true), ZoomStatus::NoPort);
    EXPECT_EQ(zoom.Initialize(0, 2, ZoomDriveKind::Stepper, true), ZoomStatus::NoAnswer);
    EXPECT_EQ(zoom.Initialize(CZoom::kSearchPort, 2, ZoomDriveKind::Stepper, true),
              ZoomStatus::NoPort);
    EXPECT_FALSE(zoom.IfEnabled());

    second.TakeReceived();
    PlayStepper(second);
    EXPECT_EQ(zoom.Initialize(CZoom::kSearchPort, 2, ZoomDriveKind::Stepper, true), ZoomStatus::Ok);
    EXPECT_EQ(zoom.GetPort(), 1);

    zoom.Initialize(1, 3, ZoomDriveKind::Stepper, false);
    // Without arguments Initialize works from the values of the call before; type 3 is refused and
    // the type becomes kZoomFixed.
    EXPECT_EQ(zoom.Initialize(), ZoomStatus::UnknownType);
    EXPECT_EQ(zoom.GetType(), kZoomFixed);
}

}  // namespace
}  // namespace kep
