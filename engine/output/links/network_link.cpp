#include "engine/output/links/network_link.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/message_box.h"
#include "engine/output/link_settings.h"
#include "platform/links/tcp.h"

namespace kep {

struct CNetworkLink::State {
    bool attached = false;
    std::optional<TcpListener> listener;
    std::vector<TcpStream> connections;
    std::size_t current = 0;
    std::string greeting;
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
    state.connections.push_back(std::move(*peer));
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

// A peer beyond the table's ten is closed at once, and sees the server hang up.
bool CNetworkLink::AcceptPeer() {
    State& state = *m_state;
    std::optional<TcpStream> peer = state.listener->Accept();
    if (!peer)
        return false;
    if (state.connections.size() >= kMostPeers)
        return true;
    if (!state.greeting.empty())
        peer->Write(state.greeting);
    state.connections.push_back(std::move(*peer));
    return true;
}

bool CNetworkLink::IfConnected() {
    while (WaitConnect() && AcceptPeer()) {
    }
    return m_state->attached && !m_state->connections.empty();
}

bool CNetworkLink::WaitData() {
    if (!IfConnected())
        return false;
    State& state = *m_state;
    for (std::size_t n = 0; n < state.connections.size();) {
        TcpStream& connection = state.connections[n];
        if (connection.IsClosed()) {
            state.connections.erase(state.connections.begin() + static_cast<std::ptrdiff_t>(n));
            if (state.current > n)
                --state.current;
            else if (state.current == n)
                state.current = 0;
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
    std::optional<std::string> text = m_state->connections[m_state->current].Read(kMostMessage);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

bool CNetworkLink::PutData(std::string_view text) {
    if (!IfConnected())
        return false;
    State& state = *m_state;
    return state.connections[std::min(state.current, state.connections.size() - 1)].Write(text);
}

int CNetworkLink::ConnectionCount() const {
    return static_cast<int>(m_state->connections.size());
}

}  // namespace kep
