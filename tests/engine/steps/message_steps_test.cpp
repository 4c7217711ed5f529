#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <thread>

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/format.h"
#include "engine/core/run_struct.h"
#include "engine/geometry/frame.h"
#include "engine/output/link_settings.h"
#include "engine/steps/messages/message_features.h"
#include "platform/links/tcp.h"
#include "tests/kit/engine/handler_fixture.h"

namespace kep {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::uint16_t FreePort() {
    int error = 0;
    return TcpListener::Listen("127.0.0.1", 0, error)->Port();
}

std::string NameOfRole(const testing::TestParamInfo<TcpRole>& info) {
    return info.param == TcpRole::Server ? "KepServes" : "KepCalls";
}

/// A program whose peer is a real connection on this machine, with kep as the server or as the
/// client as the parameter says.
class Messaging : public HandlerFixture, public testing::WithParamInterface<TcpRole> {
protected:
    void SetUp() override {
        ws.Control().unitFactor = 1.0;
        TCPIP_STRUCT& settings = ws.engine.TCPIPGetStruct();
        settings.type = GetParam();
        settings.port = FreePort();
        settings.greeting.clear();
        int error = 0;
        if (GetParam() == TcpRole::Server) {
            ASSERT_TRUE(ws.engine.TCPIPConnect());
            peer = TcpStream::Connect("127.0.0.1", settings.port, error);
            ASSERT_TRUE(peer) << error;
            ASSERT_TRUE(WaitUntil([&] { return ws.engine.ICPIPIfConnected(); }, 5s));
        } else {
            std::optional<TcpListener> server =
                TcpListener::Listen("127.0.0.1", settings.port, error);
            ASSERT_TRUE(server) << error;
            ASSERT_TRUE(ws.engine.TCPIPConnect());
            ASSERT_TRUE(WaitUntil([&] { return server->HasPeer(); }, 5s));
            peer = server->Accept();
            ASSERT_TRUE(peer);
        }
    }

    /// Before it, a line that does nothing; after it, another.
    CItem& AddGetMsg(double timeout = -1.0) {
        AddStep("before", {}).m_wKind = StepKind::Comment;
        EXPECT_EQ(ws.engine.Edit(StepKind::GetMsg), TeachResult::Accepted);
        CItem& item = *ws.engine.GetItem(ws.engine.GetTotal() - 1);
        GetMsgStep{item}.SetTimeoutMilliseconds(timeout);
        AddStep("after", {}).m_wKind = StepKind::Comment;
        ws.engine.SetMode(WorkMode::Run);
        run.m_nLine = 1;
        ws.engine.SetRunLine(1);
        return item;
    }

    bool RunLine(CItem& item) { return ws.engine.GetFeature(item)->Run(item, run); }

    /// A server's second peer connects, and the step waits.
    CItem& WaitingWithASecondPeer() {
        int error = 0;
        other = TcpStream::Connect("127.0.0.1", ws.engine.TCPIPGetStruct().port, error);
        EXPECT_TRUE(other) << error;
        CItem& item = AddGetMsg();
        EXPECT_FALSE(RunLine(item));
        return item;
    }

    /// A waiting step with the stage at (2, 3, 1) and a frame D1 at (1, 2), turned a quarter.
    CItem& WaitingInFrameD1() {
        CFrame frame;
        frame.Create({1.0, 2.0, 0.0}, {1.0, 3.0, 0.0}, FrameAxis::X, false);
        frame.name = "D1";
        ws.engine.AddFrame(frame);
        ws.StandAt(2.0, 3.0, 1.0);
        CItem& item = AddGetMsg();
        EXPECT_FALSE(RunLine(item));
        return item;
    }

    /// The bytes cross a real connection, so this waits by the real clock, not the test's.
    bool Arrived() {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!ws.engine.ICPIPWaitData()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    /// Sends a message and runs the waiting line once it has arrived.
    bool Handle(CItem& item, std::string_view message) {
        EXPECT_TRUE(peer->Write(message));
        EXPECT_TRUE(Arrived()) << message;
        return RunLine(item);
    }

    /// Whatever the peer receives before the line falls quiet for a moment of real time.
    std::string Received() { return Received(*peer); }
    static std::string Received(TcpStream& from) {
        std::string received;
        auto quietSince = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - quietSince < 150ms) {
            if (!from.IsReadable()) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            const std::optional<std::string> bytes = from.Read(4096);
            if (!bytes || bytes->empty())
                break;
            received += *bytes;
            quietSince = std::chrono::steady_clock::now();
        }
        return received;
    }

    CDPoint Stage() {
        const auto at = ws.Stage().TruePosition();
        return {at[0], at[1], at[2]};
    }

    void ExpectStageAt(const CDPoint& expected) {
        const CDPoint at = Stage();
        EXPECT_NEAR(at.x, expected.x, 1e-6);
        EXPECT_NEAR(at.y, expected.y, 1e-6);
        EXPECT_NEAR(at.z, expected.z, 1e-6);
    }

    std::optional<TcpStream> peer;
    std::optional<TcpStream> other;  ///< a server's second peer, where a test connects one
    RUN_STRUCT run;
};
INSTANTIATE_TEST_SUITE_P(As, Messaging, testing::Values(TcpRole::Server, TcpRole::Client),
                         NameOfRole);

TEST_P(Messaging, APeerQueriesMovesTheStageAndSendsTheRunOn) {
    ws.StandAt(2.0, 3.5, 0.0);
    CItem& item = AddGetMsg();
    const CFeature& handler = *ws.engine.GetFeature(item);
    EXPECT_EQ(handler.GetString(0, item), "Get Msg ( -1 )");

    ASSERT_TRUE(peer->Write("PROGRAM.NEXT"));  // Before the wait: not a command for it.
    ASSERT_TRUE(Arrived());
    EXPECT_FALSE(RunLine(item));
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
    EXPECT_FALSE(ws.engine.IfWaitTimeDone());
    EXPECT_TRUE(RunLine(item));  // Nothing has come yet.
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());

    EXPECT_TRUE(Handle(item, "  program.totalline\r\n"));
    EXPECT_EQ(Received(), "3");
    EXPECT_TRUE(Handle(item, "PROGRAM.CURLINE"));
    EXPECT_EQ(Received(), "1");
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEINC(MCS, 1, ?, ?)"));
    EXPECT_EQ(Received(), "");
    ExpectStageAt({3.0, 3.5, 0.0});
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEABSAXIS(1, 10)"));
    ExpectStageAt({3.0, 10.0, 0.0});
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEABS(MCS, ?, ?, 0.5)"));
    ExpectStageAt({3.0, 10.0, 0.5});
    EXPECT_TRUE(Handle(item, "PROGRAM.CURPOS()"));
    EXPECT_EQ(Received(), "3.000000 10.000000 0.500000");
    EXPECT_TRUE(Handle(item, "PROGRAM.CURDRF"));  // Only the base frame.
    EXPECT_EQ(Received(), "MCS");
    EXPECT_TRUE(Handle(item, "PROGRAM.REWIND"));
    EXPECT_EQ(Received(), "syntax error");
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
    EXPECT_EQ(run.m_nLine, 1);

    EXPECT_TRUE(Handle(item, "xx program.next yy"));
    EXPECT_FALSE(ws.engine.TCPIPIfWaitData());
    EXPECT_TRUE(ws.engine.IfWaitTimeDone());
    EXPECT_EQ(run.m_nLine, 2);
    EXPECT_EQ(ws.engine.GetRunLine(), 2);
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

TEST_P(Messaging, ControlCommandsDecideWhereTheRunGoesOn) {
    struct Case {
        std::string_view message;
        int runLine;
        int position;
        PauseType pause = PauseType::None;
    };
    for (const Case& c : {
             Case{"PROGRAM.NEXT PROGRAM.PAUSE", 1, 1, PauseType::Operator},
             Case{"--PROGRAM.END--", 3, 3},
             Case{"PROGRAM.GOTO(0)", 0, 1},
         }) {
        ws.engine.FileNew();
        ws.engine.SetPauseType(PauseType::None);
        CItem& item = AddGetMsg();
        ASSERT_FALSE(RunLine(item));
        EXPECT_TRUE(Handle(item, "PROGRAM.GOTO 2"));  // Without its parenthesis: ignored.
        EXPECT_TRUE(ws.engine.TCPIPIfWaitData()) << c.message;
        EXPECT_TRUE(Handle(item, c.message));
        EXPECT_FALSE(ws.engine.TCPIPIfWaitData()) << c.message;
        EXPECT_EQ(ws.engine.GetRunLine(), c.runLine) << c.message;
        EXPECT_EQ(run.m_nLine, c.position) << c.message;
        EXPECT_EQ(ws.engine.GetPauseType(), c.pause) << c.message;
        EXPECT_EQ(Received(), "") << c.message;
    }
}

TEST_P(Messaging, MovesInARotatedFrameTurnWithItAndAreNotCarriedByItsOrigin) {
    // The frame lies at (1, 2) with its X axis along the machine's Y axis.
    CFrame frame;
    frame.Create({1.0, 2.0, 0.0}, {1.0, 3.0, 0.0}, FrameAxis::X, false);
    frame.name = "D1";
    ws.engine.AddFrame(frame);
    ws.StandAt(1.0, 3.0, 0.0);
    ws.Control().unitFactor = 25.4;
    CItem& item = AddGetMsg();
    ASSERT_FALSE(RunLine(item));

    EXPECT_TRUE(Handle(item, "PROGRAM.CURPOS(d1)"));
    EXPECT_EQ(Received(), "25.400000 0.000000 0.000000");
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEINC(D1, 25.4, 0, 0)"));
    ExpectStageAt({1.0, 4.0, 0.0});
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEINC( d1 , 0, 50.8, ?)"));
    ExpectStageAt({-1.0, 4.0, 0.0});
    // The axis that stays keeps its place in the frame, not its machine coordinate.
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEABS(D1, ?, 25.4, 2.54)"));
    ExpectStageAt({0.0, 4.0, 0.1});
    EXPECT_TRUE(Handle(item, "PROGRAM.CURDRF"));
    EXPECT_EQ(Received(), "D1");
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
}

// A name that is no frame would be taken for the last frame, or for the machine's coordinates:
// a position in it would be sent back as a machine position some way off.
TEST_P(Messaging, AMoveOrAPositionInAFrameThatDoesNotExistFailsTheLineAndStays) {
    CItem& item = WaitingInFrameD1();
    for (const std::string_view refused :
         {"PROGRAM.MOVEABS(NOSUCHFRAME,1,2,3)", "PROGRAM.MOVEINC(NOSUCHFRAME, 1, 1, 0)",
          "PROGRAM.CURPOS(NOSUCH)", "PROGRAM.CURPOS( MCS )",
          "PROGRAM.CONVERTPIXEL(NOSUCH, 1, 2)"}) {
        EXPECT_FALSE(Handle(item, refused)) << refused;
        EXPECT_EQ(Received(), "") << refused;
        ExpectStageAt({2.0, 3.0, 1.0});
    }
    EXPECT_TRUE(Handle(item, "PROGRAM.CURPOS()"));
    EXPECT_EQ(Received(), "2.000000 3.000000 1.000000");
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEABS(D1, 0, 0, 0)"));
    ExpectStageAt({1.0, 2.0, 0.0});
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
}

// With a datum frame in force, an empty frame still names the machine's own coordinates: a
// position read with CURPOS() is one that MOVEABS(,...) goes back to.
TEST_P(Messaging, AnEmptyFrameIsTheMachinesOwnInMovesAsInPositions) {
    CItem& item = WaitingInFrameD1();
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEABS(,4,5,0.5)"));
    ExpectStageAt({4.0, 5.0, 0.5});
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEABS( , ?, 6, ?)"));
    ExpectStageAt({4.0, 6.0, 0.5});
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEINC(, 1, 0, 0)"));
    ExpectStageAt({5.0, 6.0, 0.5});
    EXPECT_TRUE(Handle(item, "PROGRAM.CURPOS()"));
    EXPECT_EQ(Received(), "5.000000 6.000000 0.500000");
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
}

// A move, or a query in no frame, gets no answer: the peer that sent it keeps its place only for
// the quiet time after it last spoke, and is then closed as any silent peer is.
TEST_P(Messaging, APeerOwedNoAnswerKeepsItsPlaceOnlyForTheQuietTime) {
    if (GetParam() != TcpRole::Server)
        GTEST_SKIP() << "only a server's peers have places";
    const VirtualClock clock;
    ASSERT_EQ(ws.engine.TCPIPGetStruct().silentSeconds, 60);
    ws.StandAt(2.0, 3.0, 1.0);
    CItem& item = AddGetMsg();
    ASSERT_FALSE(RunLine(item));
    const auto at = [&](std::chrono::milliseconds time) { Sleep(time - clock.Elapsed()); };
    at(1s);
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEINC(MCS, 1, 0, 0)"));
    at(2s);
    EXPECT_FALSE(Handle(item, "PROGRAM.CURPOS(NOSUCH)"));
    EXPECT_EQ(Received(), "");
    at(61s);
    EXPECT_TRUE(ws.engine.ICPIPIfConnected());
    EXPECT_FALSE(peer->IsClosed());
    at(63s);
    EXPECT_FALSE(ws.engine.ICPIPIfConnected());
    EXPECT_TRUE(peer->IsClosed());
}

// A pixel 10 right of the picture's middle and 10 above it, at 0.01 mm a pixel, lies 0.1 mm from
// the stage along X and Y; the answer is in the output unit, in the frame named, and MCS names
// the machine's own coordinates, as in a move. The program is anchored where the stage stood
// when it was begun, which MCS does not shift.
TEST_P(Messaging, APixelIsConvertedIntoTheFrameNamedInTheOutputUnit) {
    ws.Control().pixelX = ws.Control().pixelY = 0.01 / 25.4;
    ws.Control().signX = ws.Control().signY = 1;
    ws.Control().zoomOffset = false;
    ws.Control().unitFactor = 25.4;
    ws.StandAt(10.0 / 25.4, 20.0 / 25.4, 0.0);
    ws.engine.ReadCurrentFlyPos(false);  // where the picture was taken
    CItem& item = AddGetMsg();
    CFrame frame;  // made by the program's last line
    frame.Create({8.0 / 25.4, 15.0 / 25.4, 0.0}, {9.0 / 25.4, 15.0 / 25.4, 0.0}, FrameAxis::X,
                 false);
    frame.name = "D1";
    ws.engine.AddFrame(frame);
    const CVision& camera = *ws.engine.Vision();
    const int cx = camera.GetImageWidth() / 2;
    const int cy = camera.GetImageHeight() / 2;
    ASSERT_FALSE(RunLine(item));

    for (const auto& [frameName, expected] : {std::pair{"MCS", "10.100000,20.100000"},
                                              {"", "10.100000,20.100000"},
                                              {" d1 ", "2.100000,5.100000"}}) {
        EXPECT_TRUE(Handle(
            item, fmt::format("PROGRAM.CONVERTPIXEL({},{}, {})", frameName, cx + 10, cy - 10)));
        EXPECT_EQ(Received(), expected) << frameName;
    }
    // What a peer reads in machine coordinates, it can move to, and the stage stays.
    EXPECT_TRUE(Handle(item, "PROGRAM.CURPOS(MCS)"));
    const std::string here = Received();
    EXPECT_EQ(here, "10.000000 20.000000 0.000000");
    std::string move = here;
    std::ranges::replace(move, ' ', ',');
    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEABS(MCS," + move + ")"));
    ExpectStageAt({10.0 / 25.4, 20.0 / 25.4, 0.0});
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
}

TEST_P(Messaging, GarbageAndBadCommandsMoveNothing) {
    ws.StandAt(2.0, 3.0, 1.0);
    CItem& item = AddGetMsg();
    ASSERT_FALSE(RunLine(item));
    const std::string binary{"\x00\xff\xfe PROGRAM\x00.NEXT \x80", 17};
    EXPECT_TRUE(Handle(item, binary));
    EXPECT_EQ(Received(), "syntax error");
    for (const std::string_view ignored : {
             "PROGRAM.MOVEABS(MCS, 1, 2)",          // a field short
             "PROGRAM.MOVEABS(MCS, X, 2, 3)",       // not a position
             "PROGRAM.MOVEABS(MCS, NAN, 2, 3)",     // not a position
             "PROGRAM.MOVEINC(MCS, NAN, 1, 1)",     // not a distance
             "PROGRAM.MOVEINC(, 1, 1E999, 1)",      // not a distance
             "PROGRAM.MOVEABSAXIS(0, over there)",  // not a position
             "PROGRAM.MOVEABSAXIS(0 10)",           // no separator
             "PROGRAM.MOVEINC MCS, 1, 1, 1",        // no parenthesis
             "PROGRAM.MOVEINCAXIS(2, ?)",           // stays
             "PROGRAM.MOVEINC(MCS, ?, ?, ?)",       // stays
             "PROGRAM.GOTO(-4)",                    // no such line
             "PROGRAM.CONVERTPIXEL(MCS, 1)",        // a field short
         }) {
        EXPECT_TRUE(Handle(item, ignored)) << ignored;
        EXPECT_EQ(Received(), "") << ignored;
    }
    EXPECT_FALSE(Handle(item, "PROGRAM.MOVEABSAXIS(3, 10)"));
    EXPECT_FALSE(Handle(item, "PROGRAM.MOVEINCAXIS(-1, 10)"));
    ExpectStageAt({2.0, 3.0, 1.0});
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
    EXPECT_EQ(ws.engine.GetRunLine(), 1);
    EXPECT_TRUE(Handle(item, "PROGRAM.TOTALLINE"));  // Still listening.
    EXPECT_EQ(Received(), "3");
}

// The simulated stage has a travel of 24 in X and Y and 8 in Z; a controller need not stop at its
// end, so kep must not send it there. A move has no answer, so a peer that reads one answer for
// each query must read the next query's answer first: a refused move fails its line, as a wrong
// axis does, and says nothing.
TEST_P(Messaging, AMoveBeyondTheTravelFailsTheLineAndLeavesTheAnswersInStep) {
    ws.StandAt(2.0, 3.0, 1.0);
    CItem& item = AddGetMsg();
    ASSERT_FALSE(RunLine(item));
    for (const std::string_view refused : {
             "PROGRAM.MOVEABS(MCS, 1e308, ?, ?)",
             "PROGRAM.MOVEABS(MCS, 2, 3, -9)",  // beyond Z's travel from its zero
             "PROGRAM.MOVEABSAXIS(1, 25)",
             "PROGRAM.MOVEINCAXIS(0, 1e308)",
             "PROGRAM.MOVEINC(MCS, 0, 22, 0)",  // 25 from the zero
             "PROGRAM.MOVEINC(MCS, -1e300, -1e300, ?)",
         }) {
        EXPECT_FALSE(Handle(item, refused)) << refused;
        EXPECT_TRUE(Handle(item, "PROGRAM.CURLINE")) << refused;
        EXPECT_EQ(Received(), "1") << refused;
        ExpectStageAt({2.0, 3.0, 1.0});
    }
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
    ws.Control().unitFactor = 0.0;  // a damaged setting turns every distance into an infinity
    EXPECT_FALSE(Handle(item, "PROGRAM.MOVEINCAXIS(2, 1)"));
    EXPECT_EQ(Received(), "");
    ws.Control().unitFactor = 1.0;

    EXPECT_TRUE(Handle(item, "PROGRAM.MOVEABS(MCS, -10, 11, -3)"));  // inside, if only just
    EXPECT_EQ(Received(), "");
    ExpectStageAt({-10.0, 11.0, -3.0});
}

TEST_P(Messaging, AnOverLongLineIsDroppedWholeEvenWithCommandsInside) {
    ws.StandAt(2.0, 3.0, 1.0);
    CItem& item = AddGetMsg();
    ASSERT_FALSE(RunLine(item));
    const std::string line = std::string(1500, 'A') + "PROGRAM.MOVEINC(MCS, 5, 5, 5)" +
                             std::string(1500, 'B') + "PROGRAM.NEXT";
    ASSERT_TRUE(peer->Write(line));
    ASSERT_TRUE(Arrived());
    for (int n = 0; n < 6; ++n)
        EXPECT_TRUE(RunLine(item));
    EXPECT_EQ(Received(), "syntax error");
    ExpectStageAt({2.0, 3.0, 1.0});
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
    EXPECT_EQ(ws.engine.GetRunLine(), 1);
    EXPECT_TRUE(Handle(item, "PROGRAM.CURLINE"));
    EXPECT_EQ(Received(), "1");
}

// One peer's over-long line is read to its end from that peer alone: another peer's query in the
// meantime is its own, and its answer goes to it, not to the peer that sent the long line.
TEST_P(Messaging, AnOverLongLineIsDroppedFromItsOwnPeerAndTheOthersQueryAnsweredToIt) {
    if (GetParam() != TcpRole::Server)
        GTEST_SKIP() << "only a server has two peers";
    CItem& item = WaitingWithASecondPeer();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->Write("PROGRAM.TOTALLINE"));
    ASSERT_TRUE(Arrived());
    EXPECT_TRUE(RunLine(item));
    ASSERT_EQ(Received(*other), "3");

    // A line of exactly one read's length may go on, so the second round's goes on with the
    // first's, which was answered when it began; what the other peer sends is never part of it.
    const struct {
        bool otherFirst;
        std::string_view longLinesPeerReads;
    } rounds[] = {{false, "syntax error"}, {true, ""}};
    for (const auto& [otherFirst, longLinesPeerReads] : rounds) {
        SCOPED_TRACE(otherFirst ? "the query came first" : "the long line came first");
        if (otherFirst) {
            ASSERT_TRUE(other->Write("PROGRAM.CURLINE"));
        }
        ASSERT_TRUE(peer->Write(std::string(1000, 'A')));
        if (!otherFirst) {
            ASSERT_TRUE(other->Write("PROGRAM.CURLINE"));
        }
        std::this_thread::sleep_for(100ms);  // by the real clock: both cross the kernel
        for (int n = 0; n < 3; ++n)
            EXPECT_TRUE(RunLine(item));
        EXPECT_EQ(Received(*other), "1");
        EXPECT_EQ(Received(), longLinesPeerReads);
    }
    // The rest of the long line is no command, whatever it holds.
    const CDPoint before = Stage();
    ASSERT_TRUE(peer->Write("PROGRAM.MOVEINC(MCS, 1, 0, 0)"));
    ASSERT_TRUE(Arrived());
    EXPECT_TRUE(RunLine(item));
    ExpectStageAt(before);
    EXPECT_TRUE(Handle(item, "PROGRAM.CURLINE"));
    EXPECT_EQ(Received(), "1");
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
}

// The main window looks at the link every tenth of a second, while the run waits at the step:
// that look must not change which peer a query is answered to.
TEST_P(Messaging, TwoPeersQueriesAreAnsweredEachToItsOwnWhileTheWindowLooksAtTheLink) {
    if (GetParam() != TcpRole::Server)
        GTEST_SKIP() << "only a server has two peers";
    CItem& item = WaitingWithASecondPeer();
    ASSERT_TRUE(other);
    std::jthread window{[this](const std::stop_token& stop) {
        while (!stop.stop_requested())
            ws.engine.ICPIPWaitData();
    }};
    const auto take = [](TcpStream& from, std::string& into) {
        while (from.IsReadable()) {
            const std::optional<std::string> bytes = from.Read(4096);
            if (!bytes || bytes->empty())
                return;
            into += *bytes;
        }
    };
    constexpr int kRounds = 300;
    int crossed = 0;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(peer->Write("PROGRAM.TOTALLINE"));
        ASSERT_TRUE(other->Write("PROGRAM.CURLINE"));
        std::string peerReads;
        std::string otherReads;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (peerReads.size() + otherReads.size() < 2 &&
               std::chrono::steady_clock::now() < deadline) {
            EXPECT_TRUE(RunLine(item));
            take(*peer, peerReads);
            take(*other, otherReads);
        }
        if (peerReads != "3" || otherReads != "1")
            ++crossed;
    }
    EXPECT_EQ(crossed, 0) << "rounds of " << kRounds << " in which an answer went astray";
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData());
}

TEST_P(Messaging, ALostPeerEndsTheWaitOnceAndTheRunGoesOn) {
    CItem& item = AddGetMsg();
    ASSERT_FALSE(RunLine(item));
    peer.reset();
    // A server notices the loss at its next look at the line; a client at once.
    const TimePoint start = Now();
    bool connected = true;
    for (int n = 0; n < 3 && connected; ++n) {
        EXPECT_TRUE(RunLine(item));
        connected = ws.engine.TCPIPIfWaitData();
    }
    EXPECT_LT(Since(start), 5s);
    EXPECT_FALSE(ws.engine.TCPIPIfWaitData());
    EXPECT_TRUE(ws.engine.IfWaitTimeDone());
    EXPECT_EQ(ws.engine.GetRunLine(), 2);
    EXPECT_THAT(ws.desktop.TakeMessages(), ElementsAre("Please check network link"));
}

TEST_P(Messaging, TheWaitTimesOutAndATimeoutCommandStartsItAfresh) {
    CItem& item = AddGetMsg(2000.0);
    ASSERT_FALSE(RunLine(item));
    Sleep(1500ms);
    EXPECT_TRUE(Handle(item, "PROGRAM.TIMEOUT(1000)"));
    Sleep(800ms);
    EXPECT_TRUE(RunLine(item));
    EXPECT_TRUE(ws.engine.TCPIPIfWaitData()) << "the new time counts from the command";
    Sleep(300ms);
    EXPECT_TRUE(RunLine(item));
    EXPECT_FALSE(ws.engine.TCPIPIfWaitData());
    EXPECT_EQ(ws.engine.GetRunLine(), 2);
    EXPECT_EQ(Received(), "");
}

TEST_P(Messaging, TheRunPanelWaitsAtTheStepUntilThePeerSaysNext) {
    CItem& item = AddGetMsg();
    ASSERT_TRUE(ws.StartRun());
    ws.Proceed(3s);
    ASSERT_TRUE(ws.engine.TCPIPIfWaitData());
    ASSERT_TRUE(peer->Write("PROGRAM.CURLINE"));
    ASSERT_TRUE(Arrived());
    ws.Proceed(3s);
    EXPECT_EQ(Received(), "1");
    ASSERT_TRUE(peer->Write("PROGRAM.NEXT"));
    ASSERT_TRUE(Arrived());
    EXPECT_TRUE(ws.Proceed());
    EXPECT_EQ(ws.window.finishedRuns, 1);
    EXPECT_FALSE(ws.engine.TCPIPIfWaitData());
    EXPECT_EQ(item.m_wKind, StepKind::GetMsg);
}

TEST_P(Messaging, SendMsgSendsItsTextOrTheShownResultsOfItsMeasurements) {
    CItem& distance = AddStep("D1", {KindBit::Measurement});
    distance.m_wKind = StepKind::MeasureDistance;
    for (const double value : {1.0, 2.0, 3.0}) {
        CResult& result = distance.m_arrResult.emplace_back();
        result.m_strName = "D1";
        result.m_dActual = value;
        result.SetOutput(OutputFlag::Shown, value != 2.0);
    }
    CItem& point = AddStep("P1", {KindBit::Point});
    point.m_arrResult.emplace_back().SetOutput(OutputFlag::Shown);
    const std::string first = ws.engine.GetStep(FormatTarget::File, distance.m_arrResult[0]);
    const std::string third = ws.engine.GetStep(FormatTarget::File, distance.m_arrResult[2]);
    ASSERT_NE(first, third);

    ws.engine.SetMode(WorkMode::Teach);
    ASSERT_EQ(ws.engine.Teach(StepKind::SendMsg), TeachResult::Continuing);
    EXPECT_EQ(ws.engine.GetFeatureString(FeatureString::Title), "Send Msg (>= 0 : 0) : ");
    ASSERT_TRUE(ws.engine.AddActiveToTeach("P1"));
    ASSERT_TRUE(ws.engine.AddActiveToTeach("D1"));
    ws.engine.onSetup = [](CItem&) { return false; };  // Not asked: the step has picks.
    ASSERT_TRUE(ws.engine.TeachDone());
    EXPECT_EQ(Received(), first + third);  // Sent as it is taught.

    CItem& step = *ws.engine.GetItem(ws.engine.GetTotal() - 1);
    CFeature& handler = *ws.engine.GetFeature(step);
    EXPECT_TRUE(handler.Run(step, run));
    EXPECT_EQ(Received(), first + third);

    step.m_arrName = {"gone"};
    EXPECT_TRUE(handler.Calculation(step, true));
    EXPECT_EQ(Received(), "");
    step.m_arrName.clear();
    SendMsgStep{step}.SetText("part done");
    EXPECT_TRUE(handler.Run(step, run));
    EXPECT_EQ(Received(), "part done");
    EXPECT_EQ(handler.GetString(0, step), fmt::format("{} : Send Msg (part done)", step.m_strName));

    ws.engine.ICPIPRelease();
    EXPECT_FALSE(handler.Calculation(step, true));
    EXPECT_TRUE(handler.Run(step, run));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty());
}

// Without a link the step passes in silence; a peer lost while the link stood is another matter:
// the operator learns that the text did not go, and the run goes on.
TEST_P(Messaging, SendMsgSaysSoWhenItsPeerHasGone) {
    CItem& step = AddStep("S1", {});
    step.m_wKind = StepKind::SendMsg;
    SendMsgStep{step}.SetText("part done");
    CFeature& handler = *ws.engine.GetFeature(step);
    peer.reset();
    std::this_thread::sleep_for(200ms);  // by the real clock: the close crosses the kernel
    EXPECT_FALSE(handler.Calculation(step, true));
    EXPECT_THAT(ws.desktop.TakeMessages(),
                ElementsAre("The network peer has gone: the message was not sent."));
    EXPECT_TRUE(handler.Run(step, run));
    EXPECT_THAT(ws.desktop.TakeMessages(), IsEmpty()) << "the link has let it go";
}

}  // namespace
}  // namespace kep
