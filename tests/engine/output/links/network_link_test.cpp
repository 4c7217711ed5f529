#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "engine/output/links/network_link.h"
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

// The main window looks at the link while a step reads and answers: a look that finds another
// peer's text between a query and its answer does not take the answer there.
TEST_F(NetworkLink, ALookBetweenAQueryAndItsAnswerLeavesTheAnswerToThePeerThatAsked) {
    engine.TCPIPGetStruct().greeting.clear();
    ASSERT_TRUE(Start(TcpRole::Server));
    TcpStream first = Peer();
    std::optional<TcpStream> second = Peer();
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPIfConnected(); }, 5s));
    ASSERT_TRUE(first.Write("query"));
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPWaitData(); }, 5s));
    ASSERT_EQ(engine.ICPIPGetData(), "query");
    ASSERT_TRUE(second->Write("another query"));
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPWaitData(); }, 5s));
    EXPECT_TRUE(engine.ICPIPPutData("answer"));
    EXPECT_EQ(Received(first), "answer");
    EXPECT_EQ(Received(*second), "");

    // The peer that asked leaves before its answer: the look that finds the other's text does not
    // make the answer the other's.
    ASSERT_EQ(engine.ICPIPGetData(), "another query");
    second.reset();
    ASSERT_TRUE(WaitUntil([&] { return !engine.ICPIPWaitData(); }, 5s));
    ASSERT_TRUE(first.Write("more"));
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPWaitData(); }, 5s));
    EXPECT_FALSE(engine.ICPIPPutData("answer to the one that left"));
    EXPECT_EQ(Received(first), "");
    EXPECT_TRUE(engine.ICPIPPutData("to the one that is left"));
    EXPECT_EQ(Received(first), "to the one that is left");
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

// A peer that waits for the answer to a long measurement is silent, and so is one between two
// runs: neither loses its place to newcomers, who are told at once that there is none. A peer
// silent for the whole time-out is closed, unless an answer to it is still to come.
TEST_F(NetworkLink, PeersKeepTheirPlacesAndANewcomerIsToldAtOnceThatThereIsNone) {
    const VirtualClock clock;
    ASSERT_EQ(engine.TCPIPGetStruct().silentSeconds, 60);
    ASSERT_TRUE(Start(TcpRole::Server));
    std::vector<TcpStream> peers = TakeEveryPlace();
    const auto at = [&](std::chrono::milliseconds time) { Sleep(time - clock.Elapsed()); };

    at(1s);
    ASSERT_TRUE(peers[0].Write("PROGRAM.CURLINE"));
    EXPECT_EQ(engine.ICPIPGetData(), "PROGRAM.CURLINE");  // answered once the run gets there
    at(5s);
    std::vector<TcpStream> newcomers;
    for (int n = 0; n < 10; ++n)
        newcomers.push_back(Peer());
    EXPECT_TRUE(engine.ICPIPIfConnected());
    for (TcpStream& newcomer : newcomers) {
        EXPECT_EQ(Received(newcomer), "REFUSED: every place is taken");
        EXPECT_TRUE(newcomer.IsClosed());
    }
    for (TcpStream& peer : peers)
        EXPECT_FALSE(peer.IsClosed());

    // Past the minute: the silent ones go, the one still owed an answer stays.
    at(61s);
    EXPECT_TRUE(engine.ICPIPIfConnected());
    for (int n = 1; n < 10; ++n)
        EXPECT_TRUE(peers[n].IsClosed()) << n;
    EXPECT_FALSE(peers[0].IsClosed());
    EXPECT_TRUE(engine.ICPIPPutData("7"));
    EXPECT_EQ(Received(peers[0]), "7");
    TcpStream later = Peer();
    EXPECT_TRUE(engine.ICPIPIfConnected());
    EXPECT_EQ(Received(later), "WELCOME");

    // Its minute starts again from the answer.
    at(120s);
    EXPECT_TRUE(engine.ICPIPIfConnected());
    EXPECT_FALSE(peers[0].IsClosed());
    at(122s);
    EXPECT_FALSE(engine.ICPIPIfConnected());
    EXPECT_TRUE(peers[0].IsClosed());
    EXPECT_TRUE(later.IsClosed()) << "silent since it was taken at 61 s";
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
}

// What a peer sends while no step waits is read only when one does: until then the peer has been
// silent since the link first saw it, and a byte left unread does not keep its place for good.
TEST_F(NetworkLink, AMessageLeftUnreadKeepsItsPeersPlaceOnlyForTheQuietTime) {
    const VirtualClock clock;
    ASSERT_TRUE(Start(TcpRole::Server));
    std::vector<TcpStream> peers = TakeEveryPlace();
    const auto at = [&](std::chrono::milliseconds time) { Sleep(time - clock.Elapsed()); };
    // The link looks as a run or the window asks after it.
    const auto looks = [&] {
        std::this_thread::sleep_for(100ms);  // by the real clock: the bytes cross the kernel
        EXPECT_TRUE(engine.ICPIPIfConnected());
    };
    // While a step waits, it reads each text in turn, however long a move holds it up.
    engine.TCPIPEnableWaitData(true);
    at(1s);
    for (TcpStream& peer : peers)
        ASSERT_TRUE(peer.Write("x"));
    looks();
    at(70s);
    EXPECT_TRUE(engine.ICPIPIfConnected());
    for (TcpStream& peer : peers)
        EXPECT_FALSE(peer.IsClosed());
    // Once no step waits, what is left unread keeps a place for the quiet time from then.
    engine.TCPIPEnableWaitData(false);
    at(100s);
    ASSERT_TRUE(peers[9].Write("y"));
    looks();
    at(130s);
    EXPECT_TRUE(engine.ICPIPIfConnected());
    for (TcpStream& peer : peers)
        EXPECT_FALSE(peer.IsClosed());
    at(133s);
    EXPECT_TRUE(engine.ICPIPIfConnected());
    for (int n = 0; n < 9; ++n)
        EXPECT_TRUE(peers[n].IsClosed()) << n;
    EXPECT_FALSE(peers[9].IsClosed()) << "it spoke again at 100 s";
    TcpStream newcomer = Peer();
    EXPECT_TRUE(engine.ICPIPIfConnected());
    EXPECT_EQ(Received(newcomer), "WELCOME");
}

// Each newcomer costs the caller a look at who it is: a crowd is turned away a few at a time, and
// in the end every one of it.
TEST_F(NetworkLink, ACrowdOfNewcomersIsTurnedAwayAFewAtATime) {
    ASSERT_TRUE(Start(TcpRole::Server));
    std::vector<TcpStream> peers = TakeEveryPlace();
    std::vector<TcpStream> crowd;
    for (int n = 0; n < 30; ++n)
        crowd.push_back(Peer());
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPWaitConnect(); }, 5s));
    const auto turnedAway = [&crowd] {
        return std::ranges::count_if(crowd, [](TcpStream& peer) { return peer.IsReadable(50ms); });
    };
    EXPECT_TRUE(engine.ICPIPIfConnected());
    const auto first = turnedAway();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 30);
    EXPECT_TRUE(WaitUntil(
        [&] {
            engine.ICPIPIfConnected();
            return turnedAway() == 30;
        },
        10s));
    for (TcpStream& newcomer : crowd)
        EXPECT_EQ(Received(newcomer), "REFUSED: every place is taken");
    for (TcpStream& peer : peers)
        EXPECT_FALSE(peer.IsClosed());
}

TEST(NetworkLinkPeers, ServesPeersFromElsewhereAndOnThisMachineOnlyItsOwnUserUnlessAllowed) {
    constexpr std::uint32_t kOwn = 1000;
    constexpr std::uint32_t kOther = 65534;
    const struct {
        PeerOrigin origin;
        bool allowed;
        bool served;
    } cases[] = {
        {{.onThisMachine = false, .user = std::nullopt}, false, true},
        {{.onThisMachine = true, .user = kOwn}, false, true},
        {{.onThisMachine = true, .user = kOther}, false, false},
        {{.onThisMachine = true, .user = 0}, false, false},
        {{.onThisMachine = true, .user = std::nullopt}, false, false},  // could not be found
        {{.onThisMachine = true, .user = kOther}, true, true},
        {{.onThisMachine = true, .user = std::nullopt}, true, true},
    };
    for (const auto& [origin, allowed, served] : cases)
        EXPECT_EQ(CNetworkLink::MayServe(origin, kOwn, allowed), served)
            << origin.user.value_or(-1) << (allowed ? " allowed" : "");
}

/// What a peer run as another user reads from the link, by bash's own TCP redirection.
std::string ReadAsOtherUser(CEngine& engine, std::uint16_t port) {
    const std::string command = fmt::format(
        "setpriv --reuid=65534 --regid=65534 --clear-groups bash -c "
        "'exec 3<>/dev/tcp/127.0.0.1/{} && timeout 5 head -c 7 <&3' 2>&1",
        port);
    std::atomic<bool> done = false;
    std::string received;
    std::thread peer{[&] {
        if (FILE* output = popen(command.c_str(), "r")) {
            std::array<char, 256> buffer{};
            while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), output))
                received.append(buffer.data(), read);
            pclose(output);
        }
        done = true;
    }};
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        engine.ICPIPIfConnected();
        std::this_thread::sleep_for(1ms);
    }
    peer.join();
    return received;
}

// A process of another user of this machine moved the stage; the bus refuses that user too.
TEST_F(NetworkLink, APeerOfAnotherUserOfThisMachineIsHungUpOnUnlessTheSettingsAllowIt) {
    if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "a peer of another user needs root and setpriv to be started";
    ASSERT_TRUE(Start(TcpRole::Server));
    EXPECT_EQ(ReadAsOtherUser(engine, port), "");
    EXPECT_FALSE(engine.ICPIPIfConnected());

    engine.TCPIPGetStruct().otherUsers = true;
    ASSERT_TRUE(engine.TCPIPConnect());
    EXPECT_EQ(ReadAsOtherUser(engine, port), "WELCOME");
}

/// A server of another user of this machine, by perl's own sockets: it listens on the port, and
/// sends a command to the first peer that it takes.
class OtherUsersServer {
public:
    explicit OtherUsersServer(std::uint16_t port) {
        const std::string command = fmt::format(
            "setpriv --reuid=65534 --regid=65534 --clear-groups perl -MIO::Socket::INET -e '"
            "$s = IO::Socket::INET->new(LocalAddr => \"127.0.0.1\", LocalPort => {}, "
            "Listen => 1, ReuseAddr => 1) or die; $| = 1; print \"ready\\n\"; "
            "$c = $s->accept; print $c \"PROGRAM.MOVEABS(MCS, 5, 5, 0)\"; sleep 1' 2>&1",
            port);
        m_output = popen(command.c_str(), "r");
        std::array<char, 64> line{};
        m_ready = m_output && std::fgets(line.data(), line.size(), m_output) &&
                  std::string_view{line.data()} == "ready\n";
    }
    ~OtherUsersServer() {
        if (m_output)
            pclose(m_output);
    }
    OtherUsersServer(const OtherUsersServer&) = delete;
    OtherUsersServer& operator=(const OtherUsersServer&) = delete;

    bool IsReady() const { return m_ready; }

private:
    FILE* m_output = nullptr;
    bool m_ready = false;
};

// A program of another user that listens where kep calls would be taken for kep's peer, and
// could move the stage; it is hung up on as such a program that calls kep is.
TEST_F(NetworkLink, AClientHangsUpOnAServerOfAnotherUserOfThisMachineUnlessTheSettingsAllowIt) {
    if (geteuid() != 0 || std::system("command -v setpriv perl >/dev/null") != 0)
        GTEST_SKIP() << "a server of another user needs root, setpriv and perl to be started";
    {
        const OtherUsersServer server{port};
        ASSERT_TRUE(server.IsReady());
        EXPECT_FALSE(Start(TcpRole::Client));
        EXPECT_FALSE(engine.ICPIPIfConnected());
        EXPECT_FALSE(engine.ICPIPWaitData());
        EXPECT_THAT(desktop.TakeMessages(), ElementsAre("ERROR -13: cannot create client\n"));
    }
    engine.TCPIPGetStruct().otherUsers = true;
    const OtherUsersServer server{port};
    ASSERT_TRUE(server.IsReady());
    ASSERT_TRUE(Start(TcpRole::Client));
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPWaitData(); }, 5s));
    EXPECT_EQ(engine.ICPIPGetData(), "PROGRAM.MOVEABS(MCS, 5, 5, 0)");
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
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

// An answer is for the peer that asked: one that asks and leaves as another arrives gets none, and
// nor does anyone else, who would take the answer for its own.
TEST_F(NetworkLink, AnAnswerForAPeerThatLeftGoesToNoOtherPeer) {
    ASSERT_TRUE(Start(TcpRole::Server));
    TcpStream first = Peer();
    std::optional<TcpStream> asker = Peer();
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPIfConnected(); }, 5s));
    EXPECT_EQ(Received(first), "WELCOME");
    EXPECT_EQ(Received(*asker), "WELCOME");
    ASSERT_TRUE(asker->Write("PROGRAM.CURPOS(MCS)"));
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPWaitData(); }, 5s));
    ASSERT_EQ(engine.ICPIPGetData(), "PROGRAM.CURPOS(MCS)");

    asker.reset();
    TcpStream newcomer = Peer();
    ASSERT_TRUE(WaitUntil([&] { return engine.ICPIPWaitConnect(); }, 5s));
    std::this_thread::sleep_for(200ms);  // by the real clock: the close crosses the kernel
    EXPECT_FALSE(engine.ICPIPPutData("0.000000 0.000000 0.000000"));
    EXPECT_EQ(Received(first), "");
    EXPECT_EQ(Received(newcomer), "WELCOME");

    // What is sent after that goes to the first again, as to a link where nobody has spoken.
    EXPECT_TRUE(engine.ICPIPPutData("later"));
    EXPECT_EQ(Received(first), "later");
    EXPECT_THAT(desktop.TakeMessages(), IsEmpty());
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
