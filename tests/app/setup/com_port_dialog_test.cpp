/*
 * Opens the serial port dialog on a port backed by a pseudo-terminal and checks the port's line
 * settings after OK, after Cancel and after a speed that is not a number. The steps are queued
 * before the command, which returns once the dialog has closed.
 */
#include <gmock/gmock.h>

#include "engine/output/links/com_port.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/pseudo_terminal.h"

namespace kep {
namespace {

class ComPortDialog : public ProgramTest {
protected:
    /// Starts with COM2 on a pseudo-terminal, and opens it.
    void StartWithPort() { StartWithSerialPort(device.Device()); }

    // Reads through the port pointer, so it may be called only after StartWithPort.
    static const LineSettings& Port() { return Engine().GetComPort()->GetLineSettings(); }

    PseudoTerminal device;
};

TEST_F(ComPortDialog, OkSetsThePortToTheChosenLine) {
    StartWithPort();
    dialogs.Expect([](WindowDriver& window) {
        window.Screenshot("com_port");
        EXPECT_EQ(window.TextOf("Bits per second"), "9600");
        window.Choose("Bits per second", "19200");
        window.Choose("Data bits", "7");
        window.Choose("Parity", "Even");
        window.Choose("Stop bits", "2");
        window.Choose("Flow control", "Hardware");
        window.Ok();
    });
    Command(CommandId::SetupRs232);
    EXPECT_EQ(Port().baud, 19200);
    EXPECT_EQ(Port().dataBits, 7);
    EXPECT_EQ(Port().parity, LineSettings::Parity::Even);
    EXPECT_EQ(Port().stopBits, 2);
    EXPECT_EQ(Port().handshake, LineSettings::Handshake::RtsCts);
}

TEST_F(ComPortDialog, CancelAndABadSpeedChangeNothing) {
    StartWithPort();
    dialogs.Expect([](WindowDriver& window) {
        window.Choose("Stop bits", "2");
        window.Cancel();
    });
    Command(CommandId::SetupRs232);
    EXPECT_EQ(Port().stopBits, 1);

    // The answer to the error message must be waiting before OK raises it.
    desktop.WillAnswer(Answer::Ok);
    dialogs.Expect([](WindowDriver& window) {
        window.Type("Bits per second", "fast");
        window.Ok();
        // OK leaves the dialog open after a bad speed, so the steps need Cancel to end it.
        window.Cancel();
    });
    Command(CommandId::SetupRs232);
    EXPECT_THAT(desktop.TakeMessages(),
                testing::ElementsAre("The speed must be a whole number of bits per second."));
    EXPECT_EQ(Port().baud, 9600);
}

TEST_F(ComPortDialog, WithoutAnOpenPortShowsNothing) {
    Start();
    // No steps are queued, because no dialog may open without a port.
    Command(CommandId::SetupRs232);
}

}  // namespace
}  // namespace kep
