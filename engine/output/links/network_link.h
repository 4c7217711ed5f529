// The engine's text link over TCP, as a client of one listening peer or as a server of up to ten.
// Messages go out on the connection that last sent something; a server greets each peer it takes.
// A peer that has sent nothing for as long as the settings allow is closed. While all ten places
// are taken, a new peer takes the place of the one silent longest, once that one has been silent
// for a moment or the newcomer has waited a few seconds: a crowd of connections cannot keep the
// program that steers the run out.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kep {

struct TCPIP_STRUCT;

class CNetworkLink {
public:
    static constexpr int kMostPeers = 10;
    static constexpr std::size_t kMostMessage = 1000;

    CNetworkLink();
    ~CNetworkLink();
    CNetworkLink(const CNetworkLink&) = delete;
    CNetworkLink& operator=(const CNetworkLink&) = delete;

    /// Closes what is open, then listens or connects as the settings say. Nothing happens when
    /// they ask for no link. A failure is shown with the system's error number.
    bool Connect(const TCPIP_STRUCT& settings);
    void Release();
    bool IsAttached() const;

    /// Takes the peers that wait, greets them, and says whether one is connected.
    bool IfConnected();
    /// Whether a peer waits to be taken.
    bool WaitConnect();
    /// Takes and greets one waiting peer, when there is a place for it; false when taking it
    /// failed.
    bool AcceptPeer();
    /// Whether a connection has something to read; it becomes the current one. A peer that has
    /// gone is dropped.
    bool WaitData();
    /// What the current connection sent, at most kMostMessage bytes.
    std::optional<std::string> GetData();
    /// On the current connection; false when there is none or the write fails.
    bool PutData(std::string_view text);
    int ConnectionCount() const;

private:
    struct Peer;
    struct State;

    bool DropSilentPeer();
    void DropTimedOutPeers();
    void Drop(std::size_t n);

    std::unique_ptr<State> m_state;
};

}  // namespace kep
