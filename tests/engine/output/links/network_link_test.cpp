#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/links/tcp.h"
#include "tests/kit/platform/scripted_desktop.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::uint16_t FreePort() {
    int error = 0;
    return TcpListener::Listen("127.0.0.1", 0, error)->Port();
}

class NetworkLink : public testing::Test {
protected:
    bool Start(TcpRole role) {
        TCPIP_STRUCT& settings = engine.TCPIPGetStruct();
        settings.type = role;
        settings.port = port;
        return engine.TCPIPConnect();
    }
    TcpStream Peer() {
        int error = 0;
        std::optional<TcpStream> peer = TcpStream::Connect("127.0.0.1", port, error);
        EXPECT_TRUE(peer) << error;
        return std::move(*peer);
    }
    /// Whatever the peer receives before the line falls quiet for a moment.
    static std::string Received(TcpStream& peer) {
        std::string received;
        while (peer.IsReadable(200ms)) {
            const std::optional<std::string> bytes = peer.Read(100);
            if (!bytes || bytes->empty())
                break;
            received += *bytes;
        }
        return received;
    }
    TempInstallation installation;
    ScriptedDesktop desktop;
    CEngine engine;
    std::uint16_t port = FreePort();
};

TEST_F(NetworkLink, AServerGreetsEachPeerAndAnswersTheOneThatSpokeLast) {
    ASSERT_TRUE(Start(TcpRole::Server));
    EXPECT_FALSE(engine.ICPIPIfConnected());
    TcpStream first = Peer();
    TcpStream second = Peer();
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPIfConnected(); }, 5s));
    EXPECT_EQ(Received(first), "WELCOME");
    EXPECT_EQ(Received(second), "WELCOME");
    EXPECT_TRUE(engine.ICPIPPutData("to the first"));
    EXPECT_EQ(Received(first), "to the first");

    ASSERT_TRUE(second.Write("a long message"));
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPWaitData(); }, 5s));
    EXPECT_EQ(engine.ICPIPGetData(), "a long message");
    ASSERT_TRUE(second.Write("short"));
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPWaitData(); }, 5s));
    EXPECT_EQ(engine.ICPIPGetData(), "short");
    EXPECT_EQ(engine.ICPIPGetData(), std::nullopt);
    EXPECT_TRUE(engine.ICPIPPutData("answer"));
    EXPECT_EQ(Received(second), "answer");
    EXPECT_EQ(Received(first), "");
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

TEST_F(NetworkLink, APeerThatLeavesIsDroppedAndAnEleventhIsTurnedAway) {
    engine.TCPIPGetStruct().greeting.clear();
    ASSERT_TRUE(Start(TcpRole::Server));
    std::vector<TcpStream> peers;
    for (int n = 0; n < 11; ++n)
        peers.push_back(Peer());
    ASSERT_TRUE(WaitUntil(
        [&] {
            engine.ICPIPIfConnected();
            return peers.back().IsReadable();
        },
        5s));
    EXPECT_TRUE(engine.ICPIPIfConnected());
    EXPECT_EQ(Received(peers.back()), "") << "closed at once, and greeted by nobody";
    EXPECT_TRUE(peers.back().IsClosed());
    EXPECT_EQ(Received(peers.front()), "") << "no greeting when it is empty";

    peers.erase(peers.begin() + 1, peers.end());
    ASSERT_TRUE(WaitUntil([&] { return !engine.ICPIPWaitData(); }, 5s));
    EXPECT_TRUE(engine.ICPIPIfConnected());
    peers.clear();
    EXPECT_TRUE(
        WaitUntil([&] { return !engine.ICPIPWaitData() && !engine.ICPIPIfConnected(); }, 5s));
    EXPECT_FALSE(engine.ICPIPPutData("to nobody"));
}

TEST_F(NetworkLink, AClientTalksToItsServerUntilReleased) {
    int error = 0;
    std::optional<TcpListener> server = TcpListener::Listen("127.0.0.1", port, error);
    ASSERT_TRUE(server);
    ASSERT_TRUE(Start(TcpRole::Client));
    EXPECT_TRUE(engine.ICPIPIfConnected());
    ASSERT_TRUE(WaitUntil([&] { return server->HasPeer(); }, 5s));
    TcpStream peer = *server->Accept();
    EXPECT_TRUE(engine.ICPIPPutData("P1,1.000\r\n"));
    EXPECT_EQ(Received(peer), "P1,1.000\r\n");
    ASSERT_TRUE(peer.Write("CRN"));
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPWaitData(); }, 5s));
    EXPECT_EQ(engine.ICPIPGetData(), "CRN");

    engine.ICPIPRelease();
    EXPECT_FALSE(engine.ICPIPIfConnected());
    EXPECT_FALSE(engine.ICPIPPutData("gone"));
    ASSERT_TRUE(engine.TCPIPConnect());
    EXPECT_TRUE(engine.ICPIPIfConnected());
}

TEST_F(NetworkLink, SaysWhyItCannotConnectAndDoesNothingWhenOff) {
    EXPECT_TRUE(Start(TcpRole::Off));
    EXPECT_FALSE(engine.ICPIPIfConnected());
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());

    EXPECT_FALSE(Start(TcpRole::Client));
    EXPECT_FALSE(engine.ICPIPIfConnected());
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("ERROR -111: cannot create client\n"));

    int error = 0;
    const std::optional<TcpListener> taken = TcpListener::Listen("127.0.0.1", port, error);
    ASSERT_TRUE(taken);
    EXPECT_FALSE(Start(TcpRole::Server));
    EXPECT_THAT(desktop.TakeMessages(), ElementsAre("ERROR -98: cannot create server\n"));
}

TEST_F(NetworkLink, KeepsItsSettingsInTheirFile) {
    const std::filesystem::path folder = installation->SettingsFolder();
    ASSERT_TRUE(engine.TCPIPSave(folder));
    // Version 1, a client on port 8510 for two channels, no auto-connect, host, greeting, and
    // the reserved word with all bits set.
    constexpr char kDefaults[] =
        "\x01\0\0\0"
        "\x01\0"
        "\x3E\x21"
        "\x02\0"
        "\0\0"
        "\x09"
        "127.0.0.1"
        "\x07"
        "WELCOME"
        "\xFF\xFF\xFF\xFF";
    EXPECT_EQ(installation.Read(folder / "network.pst"),
              std::string(kDefaults, sizeof kDefaults - 1));

    TCPIP_STRUCT& settings = engine.TCPIPGetStruct();
    settings = {TcpRole::Server, 9000, 2, true, "192.0.2.1", ""};
    ASSERT_TRUE(engine.TCPIPSave(folder));
    CEngine next;
    EXPECT_FALSE(next.TCPIPOpen(installation->ResultFolder()));
    ASSERT_TRUE(next.TCPIPOpen(folder));
    EXPECT_EQ(next.TCPIPGetType(), TcpRole::Server);
    EXPECT_EQ(next.TCPIPGetStruct().port, 9000);
    EXPECT_TRUE(next.TCPIPGetStruct().autoConnect);
    EXPECT_EQ(next.TCPIPGetStruct().host, "192.0.2.1");
    EXPECT_EQ(next.TCPIPGetStruct().greeting, "");
}

}  // namespace
}  // namespace kep
