#include "engine/output/links/network_link.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/core/message_box.h"
#include "engine/output/link_settings.h"
#include "platform/links/tcp.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

/// How long a peer must have been silent before a newcomer may take its place.
constexpr Milliseconds kGivesWayAfter{2000};
/// How long a newcomer waits at most before the peer silent longest gives way, silent or not.
constexpr Milliseconds kMostWait{3000};

}  // namespace

struct CNetworkLink::Peer {
    TcpStream stream;
    TimePoint heard;  ///< When it was taken or last had something to read.

    bool IsReadable() {
        if (!stream.IsReadable())
            return false;
        heard = Now();
        return true;
    }
};

struct CNetworkLink::State {
    bool attached = false;
    std::optional<TcpListener> listener;
    std::vector<Peer> connections;
    std::size_t current = 0;
    std::string greeting;
    Milliseconds silence{0};
    /// Since when a newcomer has been waiting for a place.
    std::optional<TimePoint> newcomerSince;
};

CNetworkLink::CNetworkLink() : m_state{std::make_unique<State>()} {}

CNetworkLink::~CNetworkLink() = default;

bool CNetworkLink::Connect(const TCPIP_STRUCT& settings) {
    if (settings.type == TcpRole::Off)
        return true;
    Release();
    State& state = *m_state;
    state.attached = true;
    state.greeting = settings.greeting;
    state.silence = std::chrono::seconds{std::max(0, settings.silentSeconds)};
    int error = 0;
    if (settings.type == TcpRole::Server) {
        state.listener = TcpListener::Listen(settings.host, settings.port, error);
        if (!state.listener) {
            EngineMessageBox(fmt::format("ERROR {}: cannot create server\n", error));
            return false;
        }
        return true;
    }
    std::optional<TcpStream> peer = TcpStream::Connect(settings.host, settings.port, error);
    if (!peer) {
        EngineMessageBox(fmt::format("ERROR {}: cannot create client\n", error));
        return false;
    }
    state.connections.push_back({std::move(*peer), Now()});
    return true;
}

void CNetworkLink::Release() {
    *m_state = State{};
}

bool CNetworkLink::IsAttached() const {
    return m_state->attached;
}

bool CNetworkLink::WaitConnect() {
    return m_state->attached && m_state->listener && m_state->listener->HasPeer();
}

bool CNetworkLink::AcceptPeer() {
    State& state = *m_state;
    if (state.connections.size() >= kMostPeers && !DropSilentPeer()) {
        if (!state.newcomerSince)
            state.newcomerSince = Now();
        return true;  // It waits to be taken until a place is free.
    }
    state.newcomerSince.reset();
    std::optional<TcpStream> peer = state.listener->Accept();
    if (!peer)
        return false;
    if (!state.greeting.empty())
        peer->Write(state.greeting);
    state.connections.push_back({std::move(*peer), Now()});
    return true;
}

// A peer that has gone makes room first. Otherwise the one silent longest goes, once it has been
// silent for a moment or the newcomer has waited for a while; one with something unread is not
// silent, whether or not a step has asked for it yet.
bool CNetworkLink::DropSilentPeer() {
    State& state = *m_state;
    for (std::size_t n = 0; n < state.connections.size(); ++n) {
        if (state.connections[n].stream.IsClosed()) {
            Drop(n);
            return true;
        }
    }
    for (Peer& peer : state.connections)
        peer.IsReadable();
    const auto oldest = std::ranges::min_element(state.connections, {}, &Peer::heard);
    if (oldest == state.connections.end())
        return false;
    const bool waitedLong = state.newcomerSince && Since(*state.newcomerSince) >= kMostWait;
    if (Since(oldest->heard) < kGivesWayAfter && !waitedLong)
        return false;
    Drop(static_cast<std::size_t>(oldest - state.connections.begin()));
    return true;
}

void CNetworkLink::Drop(std::size_t n) {
    State& state = *m_state;
    state.connections.erase(state.connections.begin() + static_cast<std::ptrdiff_t>(n));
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
        if (!peer.IsReadable() && Since(peer.heard) > state.silence)
            Drop(n);
        else
            ++n;
    }
}

bool CNetworkLink::IfConnected() {
    DropTimedOutPeers();
    // A peer taken in the place of another ends it, so that a crowd of newcomers cannot hold it.
    while (WaitConnect()) {
        const std::size_t before = m_state->connections.size();
        if (!AcceptPeer() || m_state->connections.size() == before)
            break;
    }
    return m_state->attached && !m_state->connections.empty();
}

bool CNetworkLink::WaitData() {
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
    if (!WaitData())
        return std::nullopt;
    std::optional<std::string> text =
        m_state->connections[m_state->current].stream.Read(kMostMessage);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

// A peer that has closed its end still has its text taken by the kernel, and then thrown away:
// the link looks first, and lets go of a peer it cannot reach.
bool CNetworkLink::PutData(std::string_view text) {
    if (!IfConnected())
        return false;
    State& state = *m_state;
    const std::size_t current = std::min(state.current, state.connections.size() - 1);
    TcpStream& stream = state.connections[current].stream;
    if (!stream.IsClosed() && stream.Write(text))
        return true;
    Drop(current);
    return false;
}

int CNetworkLink::ConnectionCount() const {
    return static_cast<int>(m_state->connections.size());
}

}  // namespace kep
