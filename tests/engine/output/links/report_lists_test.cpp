/*
 * Checks the ways the engine hands over lines of text and results: to a file, to the clipboard and
 * over a serial port. The fixture sets both formats to a unit header and a name column and adds
 * one result, so a sent list comes down to "D1" and a line end. The tests then read back what
 * reached the file, the scripted desktop or the far end of the port.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/links/report_facet.h"
#include "platform/threads/clock.h"
#include "tests/kit/platform/pseudo_terminal.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::IsEmpty;

class ReportLists : public testing::Test {
protected:
    ReportLists() {
        engine.SetPath(installation->SettingsFolder());
        for (const FormatTarget target : {FormatTarget::Print, FormatTarget::File}) {
            CFormat& format = engine.GetFormat(target);
            format.m_arrHeader = {HeaderItem::Unit};
            format.m_arrOutput = {OutputColumn::Name};
            format.m_wFixedLength = 0;
        }
        CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, 1.0, 1.0, 0.01, 0.01};
        result.m_strName = "D1";
        engine.AddResult(result);
    }

    // Members are built in the order declared: the settings text of the installation names this
    // device, so the device has to come first.
    PseudoTerminal device;
    TempInstallation installation{"[Ports]\nCOM1=" + device.Device()};
    ScriptedDesktop desktop;
    CEngine engine;
};

TEST_F(ReportLists, AListIsAppendedOrReplacesTheFile) {
    const std::filesystem::path file = installation->ResultFolder() / "list.txt";
    const std::array<std::string, 2> lines{"one", "two"};
    ASSERT_TRUE(engine.SaveList(file, SaveMode::Append, lines));
    ASSERT_TRUE(engine.SaveList(file, SaveMode::Append, std::array<std::string, 1>{"three"}));
    EXPECT_EQ(installation.Read(file), "one\r\ntwo\r\nthree\r\n");
    ASSERT_TRUE(engine.SaveList(file, SaveMode::Replace, lines));
    EXPECT_EQ(installation.Read(file), "one\r\ntwo\r\n");

    // No answer has been scripted yet, so asking counts as cancelled and the call fails without
    // touching the file.
    EXPECT_FALSE(engine.SaveList(file, SaveMode::AskAndReplace, std::array<std::string, 1>{"x"}));
    EXPECT_EQ(installation.Read(file), "one\r\ntwo\r\n") << "the dialog was cancelled";
    desktop.WillChoose(installation->ResultFolder() / "chosen.txt");
    ASSERT_TRUE(engine.SaveList(file, SaveMode::AskAndAppend, lines));
    EXPECT_EQ(installation.Read(installation->ResultFolder() / "chosen.txt"), "one\r\ntwo\r\n");
}

TEST_F(ReportLists, TheClipboardGetsTheHeaderOrTheResults) {
    ASSERT_TRUE(engine.SaveClipboard());
    const std::string header = desktop.ClipboardText();
    // The header ends with line feed then carriage return, the reverse of the result lines below.
    EXPECT_TRUE(header.ends_with("\n\r")) << header;

    ASSERT_TRUE(engine.SendResultClipboard());
    const std::string results = desktop.ClipboardText();
    EXPECT_TRUE(results.ends_with("D1\r\n")) << results;
    // The pending lines are emptied by a send, and by a failed one too, as the end of this test
    // shows.
    EXPECT_EQ(engine.GetClipboardArraySize(), 0);

    desktop.SetClipboardText("kept");
    ASSERT_TRUE(engine.SaveClipboardArray()) << "nothing to put there";
    EXPECT_EQ(desktop.ClipboardText(), "kept");

    const Desktop withoutClipboard;
    EXPECT_FALSE(engine.SendResultClipboard());
    EXPECT_EQ(engine.GetClipboardArraySize(), 0);
}

TEST_F(ReportLists, TheResultsGoOverTheSerialPortWithoutAHeader) {
    EXPECT_FALSE(engine.SendResultRS232());
    ASSERT_TRUE(engine.OpenComPort(1));
    ASSERT_TRUE(engine.SendResultRS232());
    // The bytes may arrive in pieces, so they are gathered until the four of "D1\r\n" are there or
    // five seconds pass.
    std::string received;
    EXPECT_TRUE(WaitUntil(
        [&] {
            received += device.TakeReceived();
            return received.size() >= 4;
        },
        5s));
    EXPECT_EQ(received, "D1\r\n");

    device.HangUp();
    EXPECT_FALSE(engine.SendResultRS232()) << "the line broke: nothing reached the far end";
}

}  // namespace
}  // namespace kep
