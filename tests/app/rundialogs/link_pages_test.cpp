#include <gmock/gmock.h>

#include "engine/output/link_settings.h"
#include "platform/links/tcp.h"
#include "tests/kit/app/program_test.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class NetworkPage : public ProgramTest {
protected:
    static TCPIP_STRUCT& Link() { return Engine().TCPIPGetStruct(); }
};

TEST_F(NetworkPage, CloseStoresTheEditsAndTheCloseBoxDropsThem) {
    Start();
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

TEST_F(NetworkPage, ConnectsSendsAndLetsGoOfAPeer) {
    Start();
    int error = 0;
    std::optional<TcpListener> peer = TcpListener::Listen("127.0.0.1", 0, error);
    ASSERT_TRUE(peer);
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
        ASSERT_TRUE(accepted->IsReadable(1000ms));
        EXPECT_THAT(accepted->Read(100).value_or(""), HasSubstr("PING"));
        sheet.Click(TextId::Disconnect);
        EXPECT_TRUE(sheet.IsEnabled(TextId::Connect));
        sheet.Click(TextId::Connect);
        sheet.Click(TextId::Close);
    });
    Command(CommandId::Network);
    EXPECT_TRUE(Engine().TCPIPIfWaitData()) << "a link left connected waits for data";
}

}  // namespace
}  // namespace kep
