/*
 * Runs CSerialComm against a pseudo terminal that plays the device, under a virtual clock, so
 * timeouts can be measured without depending on real delays. The fixture maps COM3 to the terminal
 * and opens it in text mode before each test. The tests cover how lines end on reading and
 * writing, how a reply is told from older input, and what a closed port does. The last one shows
 * that callers have to hold the engine lock around a write to keep commands whole.
 */
#include "devbase/serial/serial_comm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/threads/engine_lock.h"
#include "platform/threads/worker.h"
#include "tests/kit/platform/pseudo_terminal.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

// Members are built in the order they stand: the device has to exist before the installation,
// whose settings text contains its name.
struct SerialComm : testing::Test {
    // Port numbers count from 0, so 2 opens COM3.
    void SetUp() override { ASSERT_TRUE(port.Open(2, LineMode::Text9600)); }

    VirtualClock clock;
    PseudoTerminal device;
    TempInstallation installation{"[Ports]\nCOM3=" + device.Device()};
    CSerialComm port;
    std::string line;
};

TEST_F(SerialComm, ALineEndsAtAReturnAtItsLengthOrInTime) {
    device.Send("ok\r0123456789");
    EXPECT_TRUE(port.ReadLine(line));
    EXPECT_EQ(line, "ok");
    EXPECT_TRUE(port.ReadLine(line, 4));
    EXPECT_EQ(line, "0123");

    const TimePoint start = Now();
    // Six of the 14 characters arrive, so the read fails after about 165 ms but still hands over
    // what it got.
    EXPECT_FALSE(port.ReadLine(line, 14));
    EXPECT_EQ(line, "456789");
    EXPECT_NEAR(Since(start).count(), 165, 25);
}

TEST_F(SerialComm, TextLinesEndInTwoReturnsAndBinaryOnesInNothing) {
    EXPECT_TRUE(port.Write("PRINT MVG"));
    EXPECT_TRUE(port.Write(""));
    // Two returns belong to the text and two to the empty line, which is sent as well.
    EXPECT_EQ(device.TakeReceived(), "PRINT MVG\r\r\r\r");

    ASSERT_TRUE(port.Open(2, LineMode::Binary9600));
    EXPECT_TRUE(port.Write(""));
    // The length is given because the last byte is 0, where a plain C string would end.
    EXPECT_TRUE(port.Write(std::string{"\xF0\x01\x0F\x00", 4}));
    EXPECT_EQ(device.TakeReceived(), std::string("\xF0\x01\x0F\x00", 4));
}

TEST_F(SerialComm, ALineWithoutALengthWaitsATenthOfASecondForItsReturn) {
    device.Send("0123456789ABCDEF");
    EXPECT_TRUE(port.ReadLine(line, 14));
    EXPECT_EQ(line, "0123456789ABCD");
    const TimePoint start = Now();
    EXPECT_FALSE(port.ReadLine(line));
    EXPECT_EQ(line, "EF");
    EXPECT_GE(Since(start).count(), 100);
    EXPECT_LT(Since(start).count(), 140);
    // The failed read has taken the "EF" out of the input, so nothing is left waiting.
    EXPECT_FALSE(port.ReadAvailable());
}

TEST_F(SerialComm, AReplyIsTheFirstWholeLineAfterTheQuestion) {
    // Already waiting when the question is asked, so it must not be taken for the answer. Of what
    // comes later, "abc" and the empty line between the two returns are passed over too.
    device.Send("\rstale\r");
    const Worker talker{"talker", [&] {
                            Sleep(30ms);
                            device.Send("abc\r\r45\r");
                        }};
    EXPECT_TRUE(port.ReadReply(line));
    EXPECT_EQ(line, "45");
}

TEST_F(SerialComm, AClosedPortFailsAtOnceAndReopensUnderItsName) {
    port.Close();
    const TimePoint start = Now();
    EXPECT_FALSE(port.Write("A"));
    EXPECT_FALSE(port.ReadReply(line));
    EXPECT_FALSE(port.ReadAvailable());
    // The virtual clock has not moved, so none of the three calls waited for a timeout.
    EXPECT_EQ(Since(start), 0ms);
    // The settings name no device for port 8, so this open fails.
    EXPECT_FALSE(CSerialComm{}.Open(8, LineMode::Text9600));
    // With -1 the port opens again under the number it had before.
    EXPECT_TRUE(port.Open(-1, LineMode::Text56000));
}

TEST_F(SerialComm, TwoThreadsUnderTheEngineLockNeverMixTheirCommands) {
    const auto send = [&](std::string_view command) {
        // Held until the write returns, so the command and its two returns go out as one piece.
        const EngineLock lock;
        EXPECT_TRUE(port.Write(command));
    };
    Worker other{"other", [&] { send("AAAAAA"); }};
    send("BBBBBB");
    other.Join();
    // Either thread may come first; only a mixture of the two commands is wrong.
    EXPECT_THAT(device.TakeReceived(),
                testing::AnyOf("AAAAAA\r\rBBBBBB\r\r", "BBBBBB\r\rAAAAAA\r\r"));
}

}  // namespace
}  // namespace kep
