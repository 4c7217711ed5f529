/*
 * Runs two set-up pages, one for the network link and one for the digital I/O card, against a
 * program started as model 30. The modal sheet plays a turn that was queued with dialogs.Expect,
 * so the turn has to be queued before the page runs. For the card, FitCard installs fake ports
 * over a byte map held by the fixture; the tests set input bytes there and find written outputs in
 * it. Names and link type are checked in the engine once the sheet has closed.
 */
#include <gmock/gmock.h>

#include <map>

#include "app/setup/system/digital_io_page.h"
#include "app/setup/system/network_page.h"
#include "app/shell/main_app.h"
#include "engine/devices/card_ports.h"
#include "engine/devices/digital_io.h"
#include "engine/output/link_settings.h"
#include "tests/kit/app/program_test.h"
#include "tests/kit/app/setup_pages.h"

namespace kep {
namespace {

using ::testing::ElementsAre;

constexpr int kPortA = CDigitalIO::kDefaultAddress;
constexpr int kPortB = CDigitalIO::kDefaultAddress + 1;

/// Port bytes that the test sets and the card writes.
struct FakePorts : CardPorts {
    // Borrowed from the fixture: the card takes ownership of the ports object, yet the test can
    // still reach the bytes.
    std::map<int, std::uint8_t>* bytes;

    // An address that was not set before is created with 0, so an untouched port reads as all low.
    std::optional<std::uint8_t> Read(int address) override { return (*bytes)[address]; }
    bool Write(int address, std::uint8_t byte) override {
        (*bytes)[address] = byte;
        return true;
    }
};

class SystemIOPages : public ProgramTest {
protected:
    void SetUp() override { Start({.model = 30}); }
    void TearDown() override {
        // The card is switched off first, while `bytes` still exists and the engine is still up.
        Engine().GetDigitalIO().Enable(0);
        ProgramTest::TearDown();
    }

    SetupContext Context() {
        return {Engine(), Settings(), App().Motion(), App().Zoom(), App().Camera()};
    }

    /// A card with port A as inputs and ports B and C as outputs.
    void FitCard() {
        auto ports = std::make_unique<FakePorts>();
        ports->bytes = &bytes;
        CDigitalIO& card = Engine().GetDigitalIO();
        card.SetPorts(std::move(ports));
        card.Enable(1);
        // The lines must exist before input 2 can be renamed. Lines left alone keep generated
        // names such as PortA-0 and PortB-0, which the tests compare with.
        card.Generate();
        card.GetInput(2)->m_strName = "Door";
    }

    /// The page alone in a sheet, filled and, after OK, stored as the system set-up does it.
    template <class Page, class... Made>
    bool RunPage(Made&&... made) {
        // `made` goes to the page's constructor: nothing for the network page, a context for the
        // digital I/O page. The result is true after OK and false after Cancel.
        SetupContext context = Context();
        Page page{std::forward<Made>(made)...};
        return RunSetupPage(page, context);
    }

    std::map<int, std::uint8_t> bytes;
};

TEST_F(SystemIOPages, NetworkPageShowsTheClientAndOkTurnsTheLinkOff) {
    Engine().TCPIPGetStruct().type = TcpRole::Client;
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::Type), "Client");
        EXPECT_THAT(sheet.EntriesOf(Id::Type), ElementsAre("None", "Client"));
        sheet.Screenshot("network_page");
        sheet.Choose(Id::Type, "None");
        sheet.Ok();
    });
    EXPECT_TRUE(RunPage<CSysTCPIPPage>());
    EXPECT_EQ(Engine().TCPIPGetType(), TcpRole::Off);

    // A server, which the list does not offer, stays one through a bare OK.
    Engine().TCPIPGetStruct().type = TcpRole::Server;
    dialogs.Expect([](WindowDriver& sheet) { sheet.Ok(); });
    EXPECT_TRUE(RunPage<CSysTCPIPPage>());
    EXPECT_EQ(Engine().TCPIPGetType(), TcpRole::Server);
}

TEST_F(SystemIOPages, DigitalIOKeepsEachTypedNameAndStoresThemOnlyOnOk) {
    FitCard();
    // Both runs share these steps. In the second run the check for PortA-0 also shows that the
    // cancelled names are gone.
    const auto edit = [](WindowDriver& sheet) {
        EXPECT_EQ(sheet.TextOf(Id::InputName), "PortA-0");
        sheet.Type(Id::InputName, "Start");
        sheet.Choose(Id::InputChannel, 2);
        EXPECT_EQ(sheet.TextOf(Id::InputName), "Door");
        sheet.Type(Id::InputName, "Lid");
        sheet.Choose(Id::OutputChannel, 1);
        sheet.Type(Id::OutputName, "Lamp");
    };
    dialogs.Expect([&edit](WindowDriver& sheet) {
        edit(sheet);
        sheet.Cancel();
    });
    EXPECT_FALSE(RunPage<CSysPIOPage>(Context()));
    EXPECT_EQ(Engine().GetIOInput(0)->m_strName, "PortA-0");
    EXPECT_EQ(Engine().GetIOInput(2)->m_strName, "Door");

    dialogs.Expect([&edit](WindowDriver& sheet) {
        edit(sheet);
        // Back to the first input: its name is the one typed, not the card's.
        sheet.Choose(Id::InputChannel, 0);
        EXPECT_EQ(sheet.TextOf(Id::InputName), "Start");
        sheet.Choose(Id::InputChannel, 2);
        sheet.Ok();
    });
    EXPECT_TRUE(RunPage<CSysPIOPage>(Context()));
    EXPECT_EQ(Engine().GetIOInput(0)->m_strName, "Start");
    EXPECT_EQ(Engine().GetIOInput(2)->m_strName, "Lid");
    EXPECT_EQ(Engine().GetIOOutput(1)->m_strName, "Lamp");
    // Output 0 was not edited, so the name typed for output 1 must not have spilled over to it.
    EXPECT_EQ(Engine().GetIOOutput(0)->m_strName, "PortB-0");
}

TEST_F(SystemIOPages, DigitalIOReadsAnInputIntoTheLampAndWritesAnOutputAtOnce) {
    FitCard();
    // Bit 2 is set, so input 2 is high while input 0 is low.
    bytes[kPortA] = 0b100;
    // Built by hand instead of through RunPage, because the test looks at m_inputState while the
    // sheet is open.
    std::optional<CSysPIOPage> page;
    page.emplace(Context());
    page->Load(Context());
    EXPECT_EQ(page->m_inputState, 0) << "input 0 is low";
    CKESheet sheet{TextId::System};
    sheet.AddPage(*page);
    dialogs.Expect([this, &page](WindowDriver& sheet) {
        sheet.Choose(Id::InputChannel, 2);
        EXPECT_EQ(page->m_inputState, 1);
        const QImage lit = sheet.Screenshot("digital_io_page");
        // The page learns of the new byte when Read is clicked.
        bytes[kPortA] = 0;
        sheet.Click(Id::Read);
        EXPECT_EQ(page->m_inputState, 0);
        EXPECT_NE(sheet.Screenshot("digital_io_page_off"), lit) << "the lamp goes out";
        // Output 3 is bit 3 of port B: 1 << 3 gives 0b1000, and it must be there before the sheet
        // closes.
        sheet.Choose(Id::OutputChannel, 3);
        sheet.Click(Id::High);
        sheet.Click(Id::Write);
        EXPECT_EQ(bytes[kPortB], 0b1000);
        sheet.Cancel();
    });
    EXPECT_FALSE(sheet.DoModal());
    EXPECT_EQ(bytes[kPortB], 0b1000) << "Cancel leaves the output high";
}

TEST_F(SystemIOPages, DigitalIOOpensWithNoLines) {
    // FitCard is not called here, so there are no channels to select and Read has to cope with
    // that.
    ASSERT_EQ(Engine().GetIOInputCount(), 0);
    dialogs.Expect([](WindowDriver& sheet) {
        EXPECT_THAT(sheet.EntriesOf(Id::InputChannel), testing::IsEmpty());
        EXPECT_THAT(sheet.EntriesOf(Id::OutputChannel), testing::IsEmpty());
        sheet.Click(Id::Read);
        sheet.Ok();
    });
    EXPECT_TRUE(RunPage<CSysPIOPage>(Context()));
}

}  // namespace
}  // namespace kep
