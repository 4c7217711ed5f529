/*
 * Runs the serial port code against a pseudo terminal that plays the device at the other end. The
 * fixture's settings map COM2 to that terminal, and the tests then send, read, break the line and
 * change its settings, partly through the engine and partly on the port class itself. Sending and
 * reading need a successful open first; without one they return false.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/output/links/com_port.h"
#include "tests/kit/platform/pseudo_terminal.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

class ComPort : public testing::Test {
protected:
    PseudoTerminal device;
    // Uses the terminal's name, so the device has to be declared first. Ports 3 and 9 have no
    // entry here, which is why opening them fails below.
    TempInstallation installation{"[Ports]\nCOM2=" + device.Device()};
    ScriptedDesktop desktop;
};

TEST_F(ComPort, ResultLinesArriveWholeAndInOrder) {
    CEngine engine;
    EXPECT_FALSE(engine.SendComString("before"));
    const std::string longLine(3000, '7');
    EXPECT_FALSE(engine.ComPortList(std::array<std::string, 1>{"before"}));
    ASSERT_TRUE(engine.OpenComPort(2));
    // The list ends every line with CR LF, even an empty one, while OutComportString adds nothing
    // to its text.
    ASSERT_TRUE(engine.ComPortList(
        std::array{std::string{"Circle1  4.050  PASS"}, std::string{}, longLine}));
    ASSERT_TRUE(engine.OutComportString("end"));
    const std::string expected = "Circle1  4.050  PASS\r\n\r\n" + longLine + "\r\nend";
    std::string received;
    EXPECT_TRUE(WaitUntil(
        [&] {
            // The long line may arrive in pieces, so they are gathered until the expected length
            // is reached.
            received += device.TakeReceived();
            return received.size() >= expected.size();
        },
        5s));
    EXPECT_EQ(received, expected);

    engine.CloseComPort();
    EXPECT_FALSE(engine.IfComPortOpened());
    EXPECT_FALSE(engine.SendComString("after"));
}

TEST_F(ComPort, AListOnALineThatHasBrokenIsNotCalledSent) {
    CEngine engine;
    ASSERT_TRUE(engine.OpenComPort(2));
    ASSERT_TRUE(engine.ComPortList(std::array<std::string, 1>{"D1  1.000"}));
    EXPECT_EQ(device.TakeReceived(), "D1  1.000\r\n");

    device.HangUp();
    // A broken line still counts as opened. A caller learns of the loss from the result of
    // sending, not from this query.
    EXPECT_TRUE(engine.IfComPortOpened());
    EXPECT_FALSE(engine.ComPortList(std::array<std::string, 2>{"D1  1.000", "D2  2.000"}));
}

TEST_F(ComPort, ReadsALineOrACountWithinItsTime) {
    const VirtualClock clock;
    CComPort port;
    EXPECT_FALSE(port.Open(9));
    EXPECT_EQ(port.GetName(), "");
    ASSERT_TRUE(port.Open(2));
    EXPECT_EQ(port.GetName(), "COM2");
    EXPECT_EQ(port.GetLineSettings().baud, 9600);

    std::string line = "old";
    TimePoint start = Now();
    // A count of 0 asks for a line ended by CR. A read that finds nothing also clears the old
    // text.
    EXPECT_FALSE(port.Read(line, 0));
    EXPECT_EQ(line, "");
    EXPECT_GE(Since(start), 100ms);

    device.Send("12345678");
    // A count of 5 takes five characters and leaves "678" for the next read, which ends at the CR
    // and drops it.
    EXPECT_TRUE(port.Read(line, 5));
    EXPECT_EQ(line, "12345");
    device.Send("\r");
    EXPECT_TRUE(port.Read(line, 0));
    EXPECT_EQ(line, "678");

    device.Send("abc");
    start = Now();
    EXPECT_FALSE(port.Read(line, 20));
    EXPECT_EQ(line, "abc") << "what arrived before the time was up";
    EXPECT_GE(Since(start), 200ms);
}

TEST_F(ComPort, APauseInTheMiddleOfALineAddsNothing) {
    CEngine engine;
    ASSERT_TRUE(engine.OpenComPort(2));
    device.Send("abc");
    std::thread peer{[&] {
        std::this_thread::sleep_for(200ms);
        device.Send("d\r");
    }};
    std::string line;
    // An ASSERT would return on failure with the thread still joinable, and destroying it then
    // would end the process.
    EXPECT_TRUE(engine.GetComString(line));
    peer.join();
    EXPECT_EQ(line, "abcd");
}

TEST_F(ComPort, AFailedOpenLeavesThePortClosed) {
    CEngine engine;
    EXPECT_FALSE(engine.OpenComPort(3));
    EXPECT_FALSE(engine.IfComPortOpened());
    // The port object exists even after a failed open, so a non-null pointer does not mean that
    // the port is open.
    ASSERT_NE(engine.GetComPort(), nullptr);
    std::string line;
    EXPECT_FALSE(engine.GetComString(line));
}

/// An operator who sets the port to 19200 baud and two stop bits, or cancels.
class OperatorEngine : public CEngine {
public:
    bool EditLineSettings(const std::string& port, LineSettings& settings) override {
        shown.push_back(port + " " + std::to_string(settings.baud));
        // The settings are changed even when the dialog is cancelled, so the test can prove that
        // the engine discards them.
        settings.baud = 19200;
        settings.stopBits = 2;
        return accept;
    }

    bool accept = true;
    std::vector<std::string> shown;
};

TEST_F(ComPort, TheLineSettingsDialogChangesOnlyAnOpenPort) {
    OperatorEngine engine;
    EXPECT_FALSE(engine.SetupComPort());
    EXPECT_FALSE(engine.OpenComPort(3));
    EXPECT_FALSE(engine.SetupComPort());
    EXPECT_TRUE(engine.shown.empty());

    ASSERT_TRUE(engine.OpenComPort(2));
    engine.accept = false;
    EXPECT_FALSE(engine.SetupComPort());
    EXPECT_EQ(engine.GetComPort()->GetLineSettings().baud, 9600);
    engine.accept = true;
    EXPECT_TRUE(engine.SetupComPort());
    EXPECT_EQ(engine.GetComPort()->GetLineSettings().baud, 19200);
    EXPECT_EQ(engine.GetComPort()->GetLineSettings().stopBits, 2);
    // The second dialog shows 9600 again: the cancelled 19200 was not kept.
    EXPECT_EQ(engine.shown, (std::vector<std::string>{"COM2 9600", "COM2 9600"}));
}

}  // namespace
}  // namespace kep
