/*
 * Sends results and statistics from the dialog to a spreadsheet, a serial port or a program step,
 * and checks what arrives at the other end. The spreadsheet is a fake that is offered on a private
 * bus and records the cells written to it; TakePokes hands these over and empties the record, so
 * each check sees only what was sent since the last one. StartWithSheet prepares the exchange but
 * does not connect it: a test calls Connect, or has the operator do so in the link window.
 * Handlers are queued before the command that opens their dialog.
 */
#include <gmock/gmock.h>

#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/format.h"
#include "engine/core/records/result.h"
#include "engine/output/link_settings.h"
#include "engine/output/links/sheet_facet.h"
#include "engine/output/statistics/stat_collect.h"
#include "engine/steps/messages/user_ext_features.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/fake_spreadsheet.h"
#include "tests/kit/platform/private_bus.h"
#include "tests/kit/platform/pseudo_terminal.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// A spreadsheet on a bus of the test's own, set to take results from B3 on.
class SendResults : public ProgramTest {
protected:
    // The order matters: the bus is opened and the spreadsheet offered on it before DDEInit, so
    // that the engine finds a partner under the name "Excel", which the conversation settings
    // below repeat. Those settings also put the first data cell at B3.
    void StartWithSheet() {
        if (!bus)
            GTEST_SKIP() << "no bus daemon";
        Start({.model = 3000});
        answering.emplace();
        program = ConversationBus::Open();
        ASSERT_TRUE(program && program->Offer("Excel", spreadsheet));
        ASSERT_TRUE(Engine().DDEInit());
        // The two digit counts differ on purpose of telling them apart: 1.5 goes out as "1.500" if
        // the display digits are used and as "1.50" if the result digits are.
        Engine().GetControl().resultDigits = 2;
        Engine().GetControl().displayDigits = 3;
        Engine().GetDDEConv(Conversation::Sheet) = {"Excel", "Sheet1", "B3",
                                                    "A1",    "",       CellStyle::LetterNumber};
        CFormat& format = Engine().GetFormat(FormatTarget::Dde);
        format.m_wItemTitle = 0;
        format.m_wFixedLength = 0;
        // Two output columns, so a result fills two cells side by side: its name, then its value.
        format.m_arrOutput = {OutputColumn::Name, OutputColumn::Actual};
    }

    void Connect() { ASSERT_TRUE(Engine().DDEConnection(Conversation::Sheet)); }

    // The verdict is set outright and not worked out from the tolerances, so a test can pick its
    // values freely.
    static CResult Measured(std::string name, double actual) {
        CResult result{ResultType::PlusMinus, ResultUnit::Length, 0, actual, 1.0, 0.01, 0.01};
        result.m_strName = std::move(name);
        result.SetPassed(true);
        return result;
    }

    /// Three runs of two characteristics.
    static void CollectStatistics() {
        // Bore rises through 1.50, 1.51 and 1.52 while Slot falls through 0.25, 0.24 and 0.23, so
        // runs in the wrong order or values under the wrong name would show.
        for (const double offset : {0.0, 0.01, 0.02}) {
            Engine().AddStat(Measured("Bore", 1.5 + offset));
            Engine().AddStat(Measured("Slot", 0.25 - offset));
        }
    }

    // Members are destroyed in reverse order: the program's conversation goes first, while the
    // spreadsheet it offered and the bus beneath both still exist. Keep the bus at the top.
    PrivateBus bus;
    FakeSpreadsheet spreadsheet;
    std::optional<AnsweringAtOnce> answering;
    std::unique_ptr<ConversationBus> program;
};

TEST_F(SendResults, StatisticsGoToTheSheetAListARowFromTheCurrentCell) {
    StartWithSheet();
    Connect();
    Engine().AddResult(Measured("Bore", 1.5));
    CollectStatistics();
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.Screenshot("send_results");
        EXPECT_FALSE(dialog.IsShown(Id::Name));
        EXPECT_FALSE(dialog.IsShown(Id::Overwrite));
        EXPECT_FALSE(dialog.IsEnabled(Id::Spc)) << "no statistics exchange is connected";
        dialog.SetChecked(Id::Excel);
        // Entry 1 sends the collected statistics with a row for each characteristic: the name in
        // column B, then one run a column. Bore fills B3 to E3 and Slot starts again at B4.
        dialog.Choose(Id::Format, 1);
        dialog.Ok();
    });
    Command(CommandId::SendResults);
    EXPECT_THAT(spreadsheet.TakePokes(),
                ElementsAre(Pair("Sheet1!B3", "Bore"), Pair("Sheet1!C3", "1.500"),
                            Pair("Sheet1!D3", "1.510"), Pair("Sheet1!E3", "1.520"),
                            Pair("Sheet1!B4", "Slot"), Pair("Sheet1!C4", "0.250"),
                            Pair("Sheet1!D4", "0.240"), Pair("Sheet1!E4", "0.230")))
        << "with the shown digits";

    // The values are kept in inches and go out in the unit that the window shows them in.
    Engine().GetControl().SetUnit(LengthUnit::Millimetre);
    // Without clearing, the six earlier values would go out again. Now one row is left, a name and
    // two values, which makes three cells: 0.5 * 25.4 = 12.700 and 0.51 * 25.4 = 12.954.
    Engine().GetStatCollect().Clear();
    Engine().AddStat(Measured("Bore", 0.5));
    Engine().AddStat(Measured("Bore", 0.51));
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.SetChecked(Id::Excel);
        dialog.Choose(Id::Format, 1);
        dialog.Ok();
    });
    Command(CommandId::SendResults);
    const auto pokes = spreadsheet.TakePokes();
    // Stops the test here if cells are lacking, as the lines below index into the list.
    ASSERT_EQ(pokes.size(), 3U);
    EXPECT_EQ(pokes[1].second, "12.700");
    EXPECT_EQ(pokes[2].second, "12.954");
}

TEST_F(SendResults, TheOriginalFormatSendsTheResultListAndCancelSendsNothing) {
    StartWithSheet();
    Connect();
    Engine().AddResult(Measured("P1", 1.002));
    Engine().AddResult(Measured("P2", 0.998));
    // The sheet is ticked before Cancel, so a dialog that sent on the tick would leave cells
    // behind.
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.SetChecked(Id::Excel);
        dialog.Cancel();
    });
    Command(CommandId::SendResults);
    EXPECT_THAT(spreadsheet.TakePokes(), IsEmpty());

    // As a run leaves it: the part's record starts at the first data cell and runs along the row.
    Engine().InitDDESetPos(SheetRestart::Always);
    dialogs.Expect([](WindowDriver& dialog) {
        dialog.SetChecked(Id::Excel);
        // Entry 0 sends the result list instead, and the second result follows the first in the
        // same row: P1 in B3 and C3, P2 in D3 and E3.
        dialog.Choose(Id::Format, 0);
        dialog.Ok();
    });
    Command(CommandId::SendResults);
    EXPECT_THAT(spreadsheet.TakePokes(),
                ElementsAre(Pair("Sheet1!B3", "P1"), Pair("Sheet1!C3", "1.002"),
                            Pair("Sheet1!D3", "P2"), Pair("Sheet1!E3", "0.998")));
}

TEST_F(SendResults, WithoutAConnectedSheetTheSheetIsGreyedAndSendToExcelAsksForTheLink) {
    StartWithSheet();
    Engine().AddResult(Measured("P1", 1.0));
    // The settings for the sheet are complete but Connect was not called, and that alone greys the
    // box; the clipboard needs no link.
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_FALSE(dialog.IsEnabled(Id::Excel));
        EXPECT_TRUE(dialog.IsEnabled(Id::Clipboard));
        dialog.Cancel();
    });
    Command(CommandId::SendResults);

    // The link sheet opens first; left unconnected, nothing is sent.
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.Title(), "Link");
        sheet.Click(TextId::Close);
    });
    Command(CommandId::SendResultsToExcel);
    EXPECT_THAT(spreadsheet.TakePokes(), IsEmpty());

    // Once the link stands, closing the window lets the same command go on and send. No results
    // dialog is queued, since this command goes straight to the sheet.
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Click(TextId::Connect);
        sheet.Click(TextId::Close);
    });
    Command(CommandId::SendResultsToExcel);
    EXPECT_THAT(spreadsheet.TakePokes(),
                ElementsAre(Pair("Sheet1!B3", "P1"), Pair("Sheet1!C3", "1.000")));
}

// A line that breaks while the results go out must not leave the operator thinking they went.
TEST_F(SendResults, TheSerialPortTakesTheResultsOrTheOperatorIsToldTheyDidNotGo) {
    PseudoTerminal device;
    StartWithSerialPort(device.Device());
    Engine().AddResult(Measured("P1", 1.0));
    // Used for both sends, so the port must still be offered as enabled after the line has been
    // cut; the failure comes to light only in the sending.
    const auto sendOverThePort = [](WindowDriver& dialog) {
        ASSERT_TRUE(dialog.IsEnabled(Id::Comport));
        dialog.SetChecked(Id::Comport);
        dialog.Ok();
    };
    dialogs.Expect(sendOverThePort);
    Command(CommandId::SendResults);
    std::string received;
    // The bytes may arrive in pieces, so they are gathered until the text ends with a line break,
    // for five seconds at most.
    EXPECT_TRUE(WaitUntil(
        [&] {
            received += device.TakeReceived();
            return received.ends_with("\r\n");
        },
        5s));
    EXPECT_THAT(received, testing::StartsWith("P1")) << received;
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());

    // The earlier messages were already taken, so the one expected below can only come from this
    // second send.
    device.HangUp();
    dialogs.Expect(sendOverThePort);
    Command(CommandId::SendResults);
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("The results could not all be sent over the serial port."));
}

TEST_F(SendResults, ASendDataStepKeepsItsFiveOutputsAndNothingElse) {
    Start({.model = 3000});
    CItem step;
    step.m_wKind = StepKind::SendData;
    step.m_strName = "Send1";
    // Bits 3 and 4 give 24. After the first dialog the state must be exactly bits 2 and 5, which
    // is 36, so neither starting bit may be left over.
    step.m_dwState = 1U << 3 | 1U << 4;
    step.m_strText = "lot";
    // The step is moved into the engine, so the test goes on with the engine's own item, the one
    // that Setup changes.
    CItem& item = *Engine().GetItem(Engine().AddItem(std::move(step)));
    dialogs.Expect([](WindowDriver& dialog) {
        EXPECT_FALSE(dialog.IsShown(Id::Format));
        EXPECT_FALSE(dialog.IsShown(Id::Spc));
        EXPECT_TRUE(dialog.IsEnabled(Id::Excel)) << "a step may send to a sheet connected later";
        EXPECT_TRUE(dialog.IsChecked(Id::Append));
        EXPECT_EQ(dialog.TextOf(Id::Name), "lot");
        // Append and Overwrite exclude each other: ticking one clears the other without a further
        // click.
        dialog.SetChecked(Id::Overwrite);
        EXPECT_FALSE(dialog.IsChecked(Id::Append));
        dialog.SetChecked(Id::Clipboard);
        dialog.Type(Id::Name, "batch");
        dialog.Ok();
    });
    ASSERT_TRUE(Engine().GetFeature(item)->Setup(item));
    EXPECT_EQ(item.m_dwState, 1U << 2 | 1U << 5);
    EXPECT_EQ(item.m_strText, "batch");

    dialogs.Expect([](WindowDriver& dialog) {
        dialog.SetChecked(Id::File);
        dialog.Cancel();
    });
    // Setup returns false on Cancel and leaves the item alone, so the tick on File does not reach
    // the state, which is still 36.
    EXPECT_FALSE(Engine().GetFeature(item)->Setup(item));
    EXPECT_EQ(item.m_dwState, 1U << 2 | 1U << 5);
}

}  // namespace
}  // namespace kep
