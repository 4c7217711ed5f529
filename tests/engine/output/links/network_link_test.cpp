#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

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
    /// Ten peers, each taken and greeted.
    std::vector<TcpStream> TakeEveryPlace() {
        std::vector<TcpStream> peers;
        for (int n = 0; n < 10; ++n)
            peers.push_back(Peer());
        EXPECT_TRUE(engine.ICPIPIfConnected());
        for (TcpStream& peer : peers)
            EXPECT_EQ(Received(peer), "WELCOME");
        return peers;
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

TEST_F(NetworkLink, APeerThatLeavesIsDropped) {
    engine.TCPIPGetStruct().greeting.clear();
    ASSERT_TRUE(Start(TcpRole::Server));
    std::vector<TcpStream> peers;
    for (int n = 0; n < 3; ++n)
        peers.push_back(Peer());
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPIfConnected(); }, 5s));
    EXPECT_EQ(Received(peers.front()), "") << "no greeting when it is empty";

    peers.erase(peers.begin() + 1, peers.end());
    ASSERT_TRUE(WaitUntil([&] { return !engine.ICPIPWaitData(); }, 5s));
    EXPECT_TRUE(engine.ICPIPIfConnected());
    peers.clear();
    EXPECT_TRUE(
        WaitUntil([&] { return !engine.ICPIPWaitData() && !engine.ICPIPIfConnected(); }, 5s));
    EXPECT_FALSE(engine.ICPIPPutData("to nobody"));
}

// Ten silent peers must not lock out the program that should steer the run: while every place is
// taken a newcomer takes the place of the peer silent longest, once that one has been silent for
// a moment, and one newcomer costs one place. A peer silent for the whole time-out is closed,
// newcomer or not.
TEST_F(NetworkLink, IdlePeersGiveWayToANewcomerAndTimeOut) {
    const VirtualClock clock;
    ASSERT_EQ(engine.TCPIPGetStruct().silentSeconds, 60);
    ASSERT_TRUE(Start(TcpRole::Server));
    std::vector<TcpStream> peers = TakeEveryPlace();
    // Reading what peers receive takes time too, so the test keeps to a timetable.
    const auto at = [&](std::chrono::milliseconds time) { Sleep(time - clock.Elapsed()); };
    const auto speak = [&](std::initializer_list<int> speakers) {
        for (const int n : speakers)
            ASSERT_TRUE(peers[n].Write(fmt::format("peer {}", n)));
        for (std::size_t read = 0; read < speakers.size(); ++read)
            EXPECT_TRUE(engine.ICPIPGetData());
    };
    // All ten have just spoken: the newcomer waits, but not for long.
    at(10s);
    speak({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    TcpStream eleventh = Peer();
    EXPECT_TRUE(engine.ICPIPIfConnected());
    EXPECT_EQ(Received(eleventh), "") << "nobody has been silent yet";
    at(14s);
    EXPECT_TRUE(engine.ICPIPIfConnected());
    EXPECT_EQ(Received(eleventh), "WELCOME");
    EXPECT_TRUE(peers[0].IsClosed()) << "silent longest";
    ASSERT_TRUE(eleventh.Write("PROGRAM.CURLINE"));
    EXPECT_EQ(engine.ICPIPGetData(), "PROGRAM.CURLINE");
    EXPECT_TRUE(engine.ICPIPPutData("7"));
    EXPECT_EQ(Received(eleventh), "7");

    at(30s);
    speak({2, 3, 4, 6, 7, 8, 9});
    TcpStream twelfth = Peer();
    EXPECT_TRUE(engine.ICPIPIfConnected());
    EXPECT_EQ(Received(twelfth), "WELCOME") << "one silent for twenty seconds gives way at once";
    EXPECT_TRUE(peers[1].IsClosed());
    for (const int n : {2, 3, 4, 5, 6, 7, 8, 9})
        EXPECT_FALSE(peers[n].IsClosed()) << n;

    {
        const TcpStream leaving = std::move(peers[9]);  // one that leaves makes room at once
    }
    TcpStream thirteenth = Peer();
    EXPECT_TRUE(engine.ICPIPIfConnected());
    EXPECT_EQ(Received(thirteenth), "WELCOME");
    EXPECT_FALSE(peers[5].IsClosed()) << "the silent one keeps its place";

    // Past the minute for the one silent since 10 s; the others spoke at 14 s or 30 s.
    at(71s);
    EXPECT_TRUE(engine.ICPIPIfConnected());
    EXPECT_TRUE(peers[5].IsClosed());
    EXPECT_FALSE(eleventh.IsClosed());
    for (const int n : {2, 3, 4, 6, 7, 8})
        EXPECT_FALSE(peers[n].IsClosed()) << n;
    EXPECT_FALSE(twelfth.IsClosed());
    at(91s);
    EXPECT_FALSE(engine.ICPIPIfConnected()) << "every peer has been silent for a minute";
    for (const int n : {2, 3, 4, 6, 7, 8})
        EXPECT_TRUE(peers[n].IsClosed()) << n;
    EXPECT_TRUE(eleventh.IsClosed());
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

// Ten peers that keep talking do not keep a newcomer out for long either: the one silent longest
// gives way, though it spoke a second ago.
TEST_F(NetworkLink, ANewcomerIsServedWithinSecondsWhileEveryPlaceIsBusy) {
    const VirtualClock clock;
    ASSERT_TRUE(Start(TcpRole::Server));
    std::vector<TcpStream> peers = TakeEveryPlace();

    TcpStream newcomer = Peer();
    const TimePoint came = Now();
    std::string greeted;
    while (greeted.empty() && Since(came) < 6s) {
        Sleep(1s);
        for (TcpStream& peer : peers)
            std::ignore = peer.Write("busy");
        while (engine.ICPIPGetData()) {
        }
        greeted = Received(newcomer);
    }
    EXPECT_EQ(greeted, "WELCOME");
    EXPECT_LE(Since(came), 5s);
    EXPECT_EQ(std::ranges::count_if(peers, [](TcpStream& peer) { return peer.IsClosed(); }), 1);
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

TEST_F(NetworkLink, AClientWhoseServerGoesAwayIsNoLongerConnected) {
    int error = 0;
    std::optional<TcpListener> server = TcpListener::Listen("127.0.0.1", port, error);
    ASSERT_TRUE(server);
    ASSERT_TRUE(Start(TcpRole::Client));
    ASSERT_TRUE(WaitUntil([&] { return server->HasPeer(); }, 5s));
    std::optional<TcpStream> peer = server->Accept();
    ASSERT_TRUE(peer);
    peer.reset();
    server.reset();
    EXPECT_TRUE(
        WaitUntil([&] { return !engine.ICPIPWaitData() && !engine.ICPIPIfConnected(); }, 5s));
    EXPECT_FALSE(engine.ICPIPPutData("P1,1.000\r\n"));
    EXPECT_EQ(engine.ICPIPGetData(), std::nullopt);
}

// The kernel takes a text for a peer that has closed its end without a word, so the link looks
// before it sends: such a text is not called sent, and the peer is let go.
TEST_F(NetworkLink, ATextForAPeerThatHasGoneIsNotCalledSent) {
    for (const TcpRole role : {TcpRole::Server, TcpRole::Client}) {
        SCOPED_TRACE(role == TcpRole::Server ? "kep serves" : "kep calls");
        engine.ICPIPRelease();
        port = FreePort();
        int error = 0;
        std::optional<TcpListener> server;
        std::optional<TcpStream> peer;
        if (role == TcpRole::Server) {
            ASSERT_TRUE(Start(role));
            peer = Peer();
            ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPIfConnected(); }, 5s));
        } else {
            server = TcpListener::Listen("127.0.0.1", port, error);
            ASSERT_TRUE(server);
            ASSERT_TRUE(Start(role));
            ASSERT_TRUE(WaitUntil([&] { return server->HasPeer(); }, 5s));
            peer = server->Accept();
        }
        ASSERT_TRUE(peer);
        EXPECT_TRUE(engine.ICPIPPutData("P1,1.000\r\n"));
        peer.reset();
        std::this_thread::sleep_for(200ms);  // by the real clock: the close crosses the kernel
        EXPECT_FALSE(engine.ICPIPPutData("P2,2.000\r\n"));
        EXPECT_FALSE(engine.ICPIPIfConnected());
    }
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty()) << "the callers say what was lost";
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
