#include "engine/output/links/network_link.h"

#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/message_box.h"
#include "engine/output/link_settings.h"
#include "platform/links/tcp.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

/// What a newcomer reads when every place is kept, before it is hung up on.
constexpr std::string_view kNoPlace = "REFUSED: every place is taken";

}  // namespace

bool CNetworkLink::MayServe(const PeerOrigin& origin, std::uint32_t ownUser,
                            bool otherUsersAllowed) {
    return !origin.onThisMachine || otherUsersAllowed || origin.user == ownUser;
}

struct CNetworkLink::Peer {
    TcpStream stream;
    TimePoint heard;  ///< When it was taken, was read from, or sent more that waits unread.
    /// It has sent something and has not yet been answered: a long measurement keeps it silent.
    bool awaitsAnswer = false;
    /// Its last read was as long as a read may be: its text may go on in the next.
    bool readToLimit = false;
    /// What it had sent that waited unread at the last look, since its last read.
    std::size_t unread = 0;

    // A text is read only while a step waits for one: until then the peer has said nothing new
    // unless more has come since the last look.
    bool IsReadable() {
        if (!stream.IsReadable()) {
            unread = 0;
            return false;
        }
        if (const std::size_t waiting = stream.Unread(); waiting > unread) {
            heard = Now();
            unread = waiting;
        }
        return true;
    }
};

struct CNetworkLink::State {
    bool attached = false;
    std::optional<TcpListener> listener;
    std::vector<Peer> connections;
    std::size_t current = 0;
    /// The peer read last, while it is connected: an answer still to come is its own.
    std::optional<std::size_t> lastRead;
    /// The peer read last left while an answer to it was still to come: that answer is nobody
    /// else's.
    bool answerOwedToGone = false;
    /// What was read last goes on from a read that reached the limit.
    bool dataContinues = false;
    /// A step waits for texts.
    bool reading = false;
    std::string greeting;
    Milliseconds silence{0};
    bool otherUsers = false;
};

CNetworkLink::CNetworkLink() : m_state{std::make_unique<State>()} {}

CNetworkLink::~CNetworkLink() = default;

// The message box waits for the operator: the link is not held meanwhile.
bool CNetworkLink::Connect(const TCPIP_STRUCT& settings) {
    if (settings.type == TcpRole::Off)
        return true;
    std::unique_lock lock{m_lock};
    *m_state = State{};
    State& state = *m_state;
    state.attached = true;
    state.greeting = settings.greeting;
    state.silence = std::chrono::seconds{std::max(0, settings.silentSeconds)};
    state.otherUsers = settings.otherUsers;
    int error = 0;
    if (settings.type == TcpRole::Server) {
        state.listener = TcpListener::Listen(settings.host, settings.port, error);
        if (!state.listener) {
            lock.unlock();
            EngineMessageBox(fmt::format("ERROR {}: cannot create server\n", error));
            return false;
        }
        return true;
    }
    std::optional<TcpStream> peer = TcpStream::Connect(settings.host, settings.port, error);
    // Whoever listens at the address is the peer: on this machine it may be another user's.
    if (peer && !MayServe(peer->Origin(), getuid(), state.otherUsers)) {
        peer.reset();
        error = -EACCES;
    }
    if (!peer) {
        lock.unlock();
        EngineMessageBox(fmt::format("ERROR {}: cannot create client\n", error));
        return false;
    }
    state.connections.push_back({std::move(*peer), Now()});
    return true;
}

void CNetworkLink::Release() {
    const std::scoped_lock lock{m_lock};
    *m_state = State{};
}

bool CNetworkLink::IsAttached() const {
    const std::scoped_lock lock{m_lock};
    return m_state->attached;
}

bool CNetworkLink::WaitConnect() {
    const std::scoped_lock lock{m_lock};
    return m_state->attached && m_state->listener && m_state->listener->HasPeer();
}

// A peer keeps its place while it waits for an answer or has been silent for less than the
// settings allow; a newcomer that finds every place kept is told so at once.
bool CNetworkLink::AcceptPeer() {
    const std::scoped_lock lock{m_lock};
    State& state = *m_state;
    DropClosedPeers();
    std::optional<TcpStream> peer = state.listener->Accept();
    if (!peer)
        return false;
    if (!MayServe(peer->Origin(), getuid(), state.otherUsers))
        return true;  // hung up on: another user of this machine
    if (state.connections.size() >= kMostPeers) {
        std::ignore = peer->Write(kNoPlace);
        return true;
    }
    if (!state.greeting.empty())
        peer->Write(state.greeting);
    state.connections.push_back({std::move(*peer), Now()});
    return true;
}

void CNetworkLink::DropClosedPeers() {
    State& state = *m_state;
    for (std::size_t n = 0; n < state.connections.size();) {
        if (state.connections[n].stream.IsClosed())
            Drop(n);
        else
            ++n;
    }
}

void CNetworkLink::Drop(std::size_t n) {
    State& state = *m_state;
    if (state.lastRead == n && state.connections[n].awaitsAnswer)
        state.answerOwedToGone = true;
    state.connections.erase(state.connections.begin() + static_cast<std::ptrdiff_t>(n));
    if (state.lastRead > n)
        --*state.lastRead;
    else if (state.lastRead == n)
        state.lastRead.reset();
    if (state.current > n)
        --state.current;
    else if (state.current == n)
        state.current = 0;
}

// Only a server's peers time out: a client's one connection is the link itself.
void CNetworkLink::DropTimedOutPeers() {
    State& state = *m_state;
    if (!state.listener || state.silence <= Milliseconds{0})
        return;
    for (std::size_t n = 0; n < state.connections.size();) {
        Peer& peer = state.connections[n];
        const bool keptUnread = peer.IsReadable() && state.reading;
        if (!peer.awaitsAnswer && !keptUnread && Since(peer.heard) > state.silence)
            Drop(n);
        else
            ++n;
    }
}

// Finding a peer's user takes a few milliseconds: a crowd of newcomers is taken a few at a time,
// so that it cannot hold up the run that asks.
bool CNetworkLink::IfConnected() {
    const std::scoped_lock lock{m_lock};
    DropTimedOutPeers();
    for (int taken = 0; taken < kMostPeers && WaitConnect(); ++taken) {
        if (!AcceptPeer())
            break;
    }
    return m_state->attached && !m_state->connections.empty();
}

bool CNetworkLink::WaitData() {
    const std::scoped_lock lock{m_lock};
    if (!IfConnected())
        return false;
    State& state = *m_state;
    for (std::size_t n = 0; n < state.connections.size();) {
        Peer& connection = state.connections[n];
        if (connection.stream.IsClosed()) {
            Drop(n);
        } else if (connection.IsReadable()) {
            state.current = n;
            return true;
        } else {
            ++n;
        }
    }
    return false;
}

std::optional<std::string> CNetworkLink::GetData() {
    const std::scoped_lock lock{m_lock};
    m_state->dataContinues = false;
    if (!WaitData())
        return std::nullopt;
    return Read(m_state->current);
}

bool CNetworkLink::DataContinues() const {
    const std::scoped_lock lock{m_lock};
    return m_state->dataContinues;
}

std::optional<std::string> CNetworkLink::GetMoreData() {
    const std::scoped_lock lock{m_lock};
    const std::optional<std::size_t> read = m_state->lastRead;
    if (!read || !m_state->connections[*read].IsReadable())
        return std::nullopt;
    return Read(*read);
}

std::optional<std::string> CNetworkLink::Read(std::size_t n) {
    State& state = *m_state;
    Peer& peer = state.connections[n];
    std::optional<std::string> text = peer.stream.Read(kMostMessage);
    if (!text || text->empty())
        return std::nullopt;
    peer.heard = Now();
    peer.unread = 0;
    peer.awaitsAnswer = true;
    state.lastRead = n;
    state.answerOwedToGone = false;  // an answer owed to a peer that left is now no one's
    state.dataContinues = std::exchange(peer.readToLimit, text->size() >= kMostMessage);
    return text;
}

// A peer that has closed its end still has its text taken by the kernel, and then thrown away:
// the link looks first, and lets go of a peer it cannot reach.
std::size_t CNetworkLink::AnswerTo() const {
    const State& state = *m_state;
    if (state.lastRead && state.connections[*state.lastRead].awaitsAnswer)
        return *state.lastRead;
    return std::min(state.current, state.connections.size() - 1);
}

bool CNetworkLink::PutData(std::string_view text) {
    const std::scoped_lock lock{m_lock};
    const bool connected = IfConnected();
    State& state = *m_state;
    if (std::exchange(state.answerOwedToGone, false) || !connected)
        return false;
    const std::size_t current = AnswerTo();
    Peer& peer = state.connections[current];
    if (!peer.stream.IsClosed() && peer.stream.Write(text)) {
        peer.awaitsAnswer = false;
        peer.heard = Now();  // its quiet time starts again from the answer
        return true;
    }
    Drop(current);
    state.answerOwedToGone = false;  // this was the answer
    return false;
}

void CNetworkLink::NoAnswerDue() {
    const std::scoped_lock lock{m_lock};
    State& state = *m_state;
    state.answerOwedToGone = false;
    if (state.connections.empty())
        return;
    Peer& peer = state.connections[state.lastRead.value_or(
        std::min(state.current, state.connections.size() - 1))];
    peer.awaitsAnswer = false;
    peer.heard = Now();
}

void CNetworkLink::SetReading(bool reading) {
    const std::scoped_lock lock{m_lock};
    State& state = *m_state;
    if (std::exchange(state.reading, reading) && !reading) {
        for (Peer& peer : state.connections)
            if (peer.unread > 0)
                peer.heard = Now();
    }
}

int CNetworkLink::ConnectionCount() const {
    const std::scoped_lock lock{m_lock};
    return static_cast<int>(m_state->connections.size());
}

}  // namespace kep
