/*
 * Tests the serial port against a pseudo terminal that plays the device, reached either as COM2
 * through the [Ports] section of a temporary installation or directly by its path.
 */
#include "platform/io/serial_port.h"

#include <gtest/gtest.h>

#include "tests/kit/platform/pseudo_terminal.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

TEST(SerialPort, CarriesBytesUnchangedAndTimesOutOnSilence) {
    const VirtualClock clock;
    PseudoTerminal device;
    const TempInstallation home{"[Ports]\nCOM2=" + device.Device()};
    SerialPort port;
    // Only COM2 has an entry, so port 1 cannot be opened and a write has nowhere to go.
    EXPECT_FALSE(port.Open(1));
    EXPECT_FALSE(port.Write("x"));
    ASSERT_TRUE(port.Open(2));
    ASSERT_TRUE(port.Configure({.baud = 56000}));
    // A second object cannot open the port while the first one holds it.
    EXPECT_FALSE(SerialPort{}.Open(2));

    // The responder gets the command without its closing "\r". A terminal in its usual mode would
    // alter or act on such bytes: 0x03 interrupts, and "\r" is read as "\n".
    device.Respond([](std::string_view command) { return command == "\n\x03\xFF" ? "\r" : "?"; });
    EXPECT_TRUE(port.Write("\n\x03\xFF\r"));
    EXPECT_EQ(port.ReadByte(1s), '\r');

    const TimePoint start = Now();
    EXPECT_EQ(port.ReadByte(2s), std::nullopt);
    EXPECT_GE(Since(start), 2s);
}

TEST(SerialPort, NoticesThatTheDeviceWentAway) {
    SerialPort port;
    {
        const PseudoTerminal device;
        ASSERT_TRUE(port.OpenDevice(device.Device()));
        EXPECT_FALSE(port.IsBroken());
    }
    EXPECT_TRUE(port.IsBroken());
    EXPECT_FALSE(port.Write("x"));
}

}  // namespace
}  // namespace kep
