/*
 * Drives the Link dialogs of a running program and checks what they leave in the engine. A test
 * queues a script with dialogs.Expect and then issues the command that opens the window, so the
 * script must be queued first. The script types and clicks as an operator would, and the
 * expectations after Command read the engine's own structures to see what was stored. Connections
 * are real ones: a TCP listener on the local machine for the network page, and a fake spreadsheet
 * offered on a private bus for the conversations.
 */
#include <gmock/gmock.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <thread>

#include "engine/output/channels/output_facet.h"
#include "engine/output/link_settings.h"
#include "platform/links/tcp.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/platform/fake_spreadsheet.h"
#include "tests/kit/platform/private_bus.h"
#include "tests/kit/ui/tab_titles.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

class NetworkPage : public ProgramTest {
protected:
    // Returns a reference to the engine's own structure, so each call sees the present values and
    // a test can also set them through it.
    static TCPIP_STRUCT& Link() { return Engine().TCPIPGetStruct(); }
};

TEST_F(NetworkPage, CloseStoresTheEditsAndTheCloseBoxDropsThem) {
    Start();
    // This has to be a copy. A reference would follow the dialog's edits, and the comparisons
    // below would hold whatever was stored.
    const TCPIP_STRUCT before = Link();
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("network_page");
        EXPECT_EQ(sheet.Title(), "Link");
        EXPECT_FALSE(sheet.IsShown(TextId::Cancel));
        EXPECT_TRUE(sheet.IsEnabled(TextId::Connect));
        EXPECT_FALSE(sheet.IsEnabled(TextId::Send));
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Network);
    EXPECT_EQ(Link().host, before.host);
    EXPECT_EQ(Link().port, before.port);
    EXPECT_EQ(Link().greeting, before.greeting);

    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type(Id::Host, "10.1.1.1");
        sheet.Press(Qt::Key_Escape);
    });
    Command(CommandId::Network);
    EXPECT_EQ(Link().host, before.host);

    // The first Close is refused, because 70000 is above 65535, and the sheet stays open with its
    // other edits. The second Close goes through, since "8600abc" is read up to its first letter
    // and gives 8600. Just one message is expected, so a complaint about the second port would
    // fail the test too.
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Type(Id::Host, "peer.local");
        sheet.Type(Id::Message, "HELLO");
        sheet.SetChecked(Id::AutoConnect);
        sheet.Type(Id::Port, "70000");
        sheet.Click(TextId::Close);
        sheet.Type(Id::Port, "8600abc");
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Network);
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("The port must be a number from 0 to 65535."));
    EXPECT_EQ(Link().host, "peer.local");
    EXPECT_EQ(Link().port, 8600) << "the leading number";
    EXPECT_EQ(Link().greeting, "HELLO");
    EXPECT_TRUE(Link().autoConnect);
}

// A host pasted with the line's end or a tab around it is kept without them; one that still
// holds a control character is refused, since the settings file that keeps it could not be read.
TEST_F(NetworkPage, AHostPastedWithALineEndIsStoredSoThatTheNextStartReadsIt) {
    Start({.model = 3000});
    // Pastes through the clipboard with Ctrl+V, since control characters reach the field that way.
    // The field is emptied first, so that the pasted text is all it holds.
    const auto pasteHost = [](WindowDriver& sheet, const char* text) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        sheet.Type(Id::Host, "");
        sheet.Press(Id::Host, Qt::Key_V, Qt::ControlModifier);
    };
    // The tab inside "peer\tlocal" cannot be trimmed away, so Close is refused and the sheet stays
    // up for the second try. In "\t peer.local\r\n" the tab, space and line end are all at the
    // ends, and "peer.local" is left.
    dialogs.Expect([&](WindowDriver& sheet) {
        pasteHost(sheet, "peer\tlocal");
        sheet.Click(TextId::Close);
        sheet.Screenshot("network_page_host_refused");
        pasteHost(sheet, "\t peer.local\r\n");
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Network);
    EXPECT_THAT(desktop.TakeMessages(),
                ElementsAre("The host must not hold a tab, a line break or another control "
                            "character."));
    EXPECT_EQ(Link().host, "peer.local");
    // The restart makes the program read the host back from its saved settings. An empty message
    // list shows that the reading raised no complaint.
    Restart();
    EXPECT_THAT(desktop.TakeMessages(), testing::IsEmpty());
    EXPECT_EQ(Link().host, "peer.local");

    dialogs.Expect([&](WindowDriver& sheet) {
        pasteHost(sheet, "   ");
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Network);
    EXPECT_EQ(Link().host, "") << "spaces alone name no host";
}

TEST_F(NetworkPage, ConnectsSendsAndLetsGoOfAPeer) {
    Start();
    int error = 0;
    // Port 0 asks the system for a free port, so the test cannot clash with one already in use.
    // The port really given is read back with Port() and typed into the page.
    std::optional<TcpListener> peer = TcpListener::Listen("127.0.0.1", 0, error);
    ASSERT_TRUE(peer);
    // Declared outside the script so that the accepted end stays open until the test ends. Were it
    // local to the script, the peer would close as soon as the script returned.
    std::optional<TcpStream> accepted;
    dialogs.Expect([&](WindowDriver& sheet) {
        sheet.Type(Id::Host, "127.0.0.1");
        sheet.Type(Id::Port, std::to_string(peer->Port()));
        sheet.Type(Id::Message, "PING");
        sheet.Click(TextId::Connect);
        ASSERT_TRUE(sheet.IsEnabled(TextId::Send));
        EXPECT_FALSE(sheet.IsEnabled(TextId::Connect));
        accepted = peer->Accept();
        ASSERT_TRUE(accepted);
        sheet.Click(TextId::Send);
        // The bytes may still be on their way after the click, so the test waits up to a second
        // for them before it reads.
        ASSERT_TRUE(accepted->IsReadable(1000ms));
        EXPECT_THAT(accepted->Read(100).value_or(""), HasSubstr("PING"));
        sheet.Click(TextId::Disconnect);
        EXPECT_TRUE(sheet.IsEnabled(TextId::Connect));
        // Nobody accepts this second connection. The listener is still open, so the system
        // completes the connection by itself, and the page can be closed with the link up.
        sheet.Click(TextId::Connect);
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Network);
    EXPECT_TRUE(Engine().TCPIPIfWaitData()) << "a link left connected waits for data";
}

TEST_F(NetworkPage, SendSaysSoWhenThePeerHasGone) {
    Start();
    int error = 0;
    std::optional<TcpListener> peer = TcpListener::Listen("127.0.0.1", 0, error);
    ASSERT_TRUE(peer);
    dialogs.Expect([&](WindowDriver& sheet) {
        sheet.Type(Id::Host, "127.0.0.1");
        sheet.Type(Id::Port, std::to_string(peer->Port()));
        sheet.Type(Id::Message, "PING");
        sheet.Click(TextId::Connect);
        std::optional<TcpStream> accepted = peer->Accept();
        ASSERT_TRUE(accepted);
        // Destroying the stream closes the peer's end, while the page still believes it is
        // connected.
        accepted.reset();
        std::this_thread::sleep_for(200ms);  // by the real clock: the close crosses the kernel
        // The failed send is what tells the page. It reports the loss once and returns to the
        // unconnected state, with Connect enabled and Send disabled, without a click on
        // Disconnect.
        sheet.Click(TextId::Send);
        EXPECT_THAT(desktop.TakeMessages(),
                    ElementsAre("The network peer has gone: the message was not sent."));
        EXPECT_TRUE(sheet.IsEnabled(TextId::Connect)) << "the link has let it go";
        EXPECT_FALSE(sheet.IsEnabled(TextId::Send));
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Network);
}

class LinkSheet : public ProgramTest {
protected:
    // Each conversation has a structure of its own in the engine, chosen by this argument and
    // returned by reference. Tests use it both to prepare a link and to read the outcome.
    static CONV_STRUCT& Link(Conversation which) { return Engine().GetDDEConv(which); }
    static SheetSettings& Sheet() { return Engine().GetSheetSettings(); }
};

TEST_F(LinkSheet, TheLargerMachinesGetEveryLinkAndTheOthersTheSpreadsheetAlone) {
    Start({.model = 3000});
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("link_sheet");
        EXPECT_THAT(TabTitles(sheet.Window()),
                    ElementsAre("Spreadsheet", "Network", "General", "ANSTAT", "ICAMP", "FormFit"));
        EXPECT_FALSE(sheet.IsShown(TextId::Cancel));
        EXPECT_FALSE(sheet.IsEnabled(TextId::Apply)) << "no page is ever left changed";
        // Close, Apply and Help in three equal columns under the whole of the pages.
        const auto* tabs = sheet.Window().findChild<QTabWidget*>();
        ASSERT_TRUE(tabs);
        // The pages and the buttons may have different parents, so their corners are all mapped to
        // the window before they are compared.
        const QRect pages{tabs->mapTo(&sheet.Window(), QPoint{}), tabs->size()};
        std::vector<QRect> columns;
        for (const TextId button : {TextId::Close, TextId::Apply, TextId::Help}) {
            const QWidget* shown = sheet.Find(button);
            ASSERT_TRUE(shown);
            columns.emplace_back(shown->mapTo(&sheet.Window(), QPoint{}), shown->size());
        }
        EXPECT_EQ(columns[0].left(), pages.left());
        EXPECT_EQ(columns[2].right(), pages.right());
        // Widths may differ by one pixel, since the total need not divide by three: 200 pixels
        // give 67, 67 and 66. QRect::right() is the last pixel inside the rectangle, so a column
        // ending at 99 and the next starting at 100 pass as not overlapping.
        for (std::size_t column = 1; column < columns.size(); ++column) {
            EXPECT_NEAR(columns[column].width(), columns[0].width(), 1) << column;
            EXPECT_EQ(columns[column].top(), columns[0].top()) << column;
            EXPECT_GT(columns[column].left(), columns[column - 1].right()) << column;
        }
        for (const char* page : {"General", "ANSTAT", "ICAMP", "FormFit"}) {
            sheet.OpenPage(page);
            sheet.Screenshot(std::string{"link_"} + page);
        }
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Link);

    // Switching the role off in the running engine is enough to drop the Network page the next
    // time the sheet opens. The other five pages keep their order.
    Engine().TCPIPGetStruct().type = TcpRole::Off;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_THAT(TabTitles(sheet.Window()),
                    ElementsAre("Spreadsheet", "General", "ANSTAT", "ICAMP", "FormFit"));
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Link);
    Exit();

    // The model is given at start, so the program is left and started again for each one. Model 20
    // has just the Spreadsheet page, with a title cell; model 10 has neither the title cell nor
    // the column offset.
    Start({.model = 20});
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_THAT(TabTitles(sheet.Window()), ElementsAre("Spreadsheet"));
        EXPECT_TRUE(sheet.IsShown(Id::TitleCell));
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Link);
    Exit();

    Start({.model = 10});
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_FALSE(sheet.IsShown(Id::TitleCell));
        EXPECT_FALSE(sheet.IsShown(Id::ColumnOffset));
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Link);
}

TEST_F(LinkSheet, TheSpreadsheetPageKeepsWhatCloseStoresAndEachApplicationItsPath) {
    Start({.model = 3000});
    // Both paths differ, so a mix-up between the applications would show. runDone is set to true
    // beforehand, because the check that Close clears it would otherwise prove nothing.
    Sheet().excelPath = "/opt/sheet/excel";
    Sheet().secondPath = "/opt/sheet/other";
    Engine().GetSheetPosition().runDone = true;
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.Screenshot("spreadsheet_page");
        EXPECT_EQ(sheet.TextOf(Id::Path), "/opt/sheet/excel");
        EXPECT_FALSE(sheet.IsEnabled(Id::Path)) << "only an auto connect starts the program";
        // One path field serves both applications: choosing another swaps in its path, and
        // choosing back must bring the first path again.
        sheet.Choose(Id::Application, 1);
        EXPECT_EQ(sheet.TextOf(Id::Path), "/opt/sheet/other");
        sheet.Choose(Id::Application, 0);
        EXPECT_EQ(sheet.TextOf(Id::Path), "/opt/sheet/excel");

        sheet.SetChecked(Id::Append);
        sheet.Click(Id::Auto);
        EXPECT_FALSE(sheet.IsEnabled(Id::ColumnOffset)) << "offsets move assigned cells only";
        // The offsets can be typed only after this click enables them. "two" is then stored as 0
        // and "7" as 7.
        sheet.Click(Id::AssignCell);
        ASSERT_TRUE(sheet.IsEnabled(Id::ColumnOffset));
        sheet.Type(Id::ColumnOffset, "two");
        sheet.Type(Id::RowOffset, "7");
        sheet.Click(Id::Column);
        sheet.SetChecked(Id::MultipleLine);
        sheet.Type(Id::Sheet, "Lot4");
        sheet.Type(Id::DataCell, "C9");
        sheet.Type(Id::TitleCell, "C1");
        sheet.SetChecked(Id::AutoConnect);
        // The application is chosen before the path is typed, so the new path belongs to the
        // second application and excelPath must come out unchanged.
        sheet.Choose(Id::Application, 1);
        sheet.Type(Id::Path, "/usr/bin/sheet");
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Link);
    const CONV_STRUCT& link = Link(Conversation::Sheet);
    EXPECT_EQ(link.topic, "Lot4");
    EXPECT_EQ(link.item, "C9");
    EXPECT_EQ(link.item2, "C1");
    EXPECT_TRUE(link.connect);
    EXPECT_EQ(link.cellStyle, CellStyle::LetterNumber);
    EXPECT_EQ(Sheet().excelPath, "/opt/sheet/excel");
    EXPECT_EQ(Sheet().secondPath, "/usr/bin/sheet");
    EXPECT_EQ(Sheet().mode, SheetSettings::kOwnCellMode);
    EXPECT_EQ(Sheet().format, 1);
    EXPECT_TRUE(Sheet().append);
    EXPECT_TRUE(Sheet().multipleLine);
    EXPECT_EQ(Sheet().columnIncrement, 0) << "not a number";
    EXPECT_EQ(Sheet().rowIncrement, 7);
    EXPECT_FALSE(Engine().GetSheetPosition().runDone) << "a new layout starts at the first cell";

    // The second path appears without choosing anything, so the chosen application was kept as
    // well. Escape then has to leave the topic at Lot4.
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::Path), "/usr/bin/sheet");
        EXPECT_EQ(sheet.TextOf(Id::RowOffset), "7");
        sheet.Type(Id::Sheet, "Other");
        sheet.Press(Qt::Key_Escape);
    });
    Command(CommandId::Link);
    EXPECT_EQ(Link(Conversation::Sheet).topic, "Lot4");
}

TEST_F(LinkSheet, TheGeneralPageTriesAConversationOutAndAnstatKeepsItsTextsUntilAButton) {
    // The conversations need a bus daemon. Where none can be started the test is skipped rather
    // than failed.
    PrivateBus bus;
    if (!bus)
        GTEST_SKIP() << "no bus daemon";
    Start({.model = 3000});
    const AnsweringAtOnce answering;
    FakeSpreadsheet spreadsheet;
    // Cells are keyed by topic and item joined with an exclamation mark, which is how the Sheet1
    // and R2C2 typed below find this 42.
    spreadsheet.cells["Sheet1!R2C2"] = "42";
    std::unique_ptr<ConversationBus> program = ConversationBus::Open();
    ASSERT_TRUE(program && program->Offer("Excel", spreadsheet));
    // Known values to start from: the topic must still be Data after "Elsewhere" is typed and the
    // sheet closed, while valueFirst must change from false to true.
    Link(Conversation::StatisticsData) = {"ANSTAT", "Data", "", "", ""};
    Engine().GetStatisticsLink().valueFirst = false;
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage(TextId::General);
        sheet.Type(Id::Topic, "");
        EXPECT_FALSE(sheet.IsEnabled(TextId::Connect)) << "no topic";
        sheet.Type(Id::Service, "Excel");
        sheet.Type(Id::Topic, "Sheet1");
        sheet.Type(Id::Item, "R2C2");
        sheet.Click(TextId::Connect);
        ASSERT_TRUE(sheet.IsEnabled(TextId::Disconnect));
        EXPECT_FALSE(sheet.IsEnabled(TextId::Connect));
        sheet.Click(TextId::Request);
        EXPECT_EQ(sheet.TextOf(Id::Data), "42");
        // Poke sends what the Data field holds, here the 42 that Request fetched from R2C2.
        // Changing the item in between sends it to R5C1, so the fake receives the pair Sheet1!R5C1
        // and 42.
        sheet.Type(Id::Item, "R5C1");
        sheet.Click(TextId::Poke);

        sheet.OpenPage("ANSTAT");
        EXPECT_FALSE(sheet.IsEnabled(Id::Service));
        sheet.Type(Id::Topic, "Elsewhere");
        sheet.Click(Id::Column);
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Link);
    EXPECT_THAT(spreadsheet.TakePokes(), ElementsAre(Pair("Sheet1!R5C1", "42")));
    EXPECT_EQ(Link(Conversation::General).item, "R5C1");
    // Closing the sheet does not end the conversation that was opened from it.
    EXPECT_TRUE(Engine().IfDDEConnected(Conversation::General));
    EXPECT_EQ(Link(Conversation::StatisticsData).topic, "Data");
    EXPECT_TRUE(Engine().GetStatisticsLink().valueFirst);
}

TEST_F(LinkSheet, AutoStartOfTheFormFittingLinkIsStoredWithoutStartingIt) {
    Start({.model = 3000});
    // Cleared first so that the tick makes a visible change. The setting must turn true while the
    // automation stays inactive.
    Settings().system.autoFormFit = false;
    dialogs.Expect([](WindowDriver& sheet) {
        sheet.OpenPage("FormFit");
        EXPECT_TRUE(sheet.IsEnabled("StartFormFit"));
        EXPECT_FALSE(sheet.IsEnabled("CloseFormFit"));
        sheet.SetChecked(Id::AutoStart);
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Link);
    EXPECT_TRUE(Settings().system.autoFormFit);
    EXPECT_FALSE(Engine().AutomationIfActive());
}

}  // namespace
}  // namespace kep
