// The engine's text link over TCP, as a client of one listening peer or as a server of up to ten.
// Messages go out on the connection that last sent something; a server greets each peer it takes.
// A peer that has sent nothing for as long as the settings allow is closed, unless an answer to it
// is still to come. While all ten places are kept, a newcomer is told so and hung up on. A peer on
// this machine that runs as another user is hung up on unless the settings let such peers in, as
// is a server of another user that a client reaches. The window looks at the link while a step of
// the run thread reads and answers: every call holds the link's lock, and an answer still to come
// goes to the peer that was read, wherever a look in between found data.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kep {

struct TCPIP_STRUCT;
struct PeerOrigin;

class CNetworkLink {
public:
    static constexpr int kMostPeers = 10;
    static constexpr std::size_t kMostMessage = 1000;

    /// A peer from elsewhere, or one of this machine that runs as `ownUser`, or any where the
    /// settings allow other users.
    static bool MayServe(const PeerOrigin& origin, std::uint32_t ownUser, bool otherUsersAllowed);

    CNetworkLink();
    ~CNetworkLink();
    CNetworkLink(const CNetworkLink&) = delete;
    CNetworkLink& operator=(const CNetworkLink&) = delete;

    /// Closes what is open, then listens or connects as the settings say. Nothing happens when
    /// they ask for no link. A failure is shown with the system's error number; a server of
    /// another user of this machine is refused as EACCES.
    bool Connect(const TCPIP_STRUCT& settings);
    void Release();
    bool IsAttached() const;

    /// Takes the peers that wait, greets them, and says whether one is connected.
    bool IfConnected();
    /// Whether a peer waits to be taken.
    bool WaitConnect();
    /// Takes one waiting peer and greets it, where it may be served and a place is free; otherwise
    /// hangs up on it, telling it when no place is free. False when taking it failed.
    bool AcceptPeer();
    /// Whether a connection has something to read; it becomes the current one. A peer that has
    /// gone is dropped. The peer read last stays the one that an answer owed to it goes to.
    bool WaitData();
    /// What the current connection sent, at most kMostMessage bytes.
    std::optional<std::string> GetData();
    /// Whether what GetData gave last goes on from a read of that connection that was kMostMessage
    /// bytes long, which may have cut a text short.
    bool DataContinues() const;
    /// More of what the connection read last has sent, where it has sent more; no other
    /// connection is looked at, and none becomes the current one.
    std::optional<std::string> GetMoreData();
    /// To the peer read last while an answer to it is still to come, otherwise on the current
    /// connection; false when there is none or the write fails, and for the answer to a peer that
    /// has left since it asked, which no other peer gets.
    bool PutData(std::string_view text);
    /// What the connection read last sent has no answer: it keeps its place only for the quiet
    /// time from now.
    void NoAnswerDue();
    /// A step waits for texts and reads them in turn: a text that waits unread keeps its peer's
    /// place until then. Otherwise such a text counts as sent when the link first saw it, or when
    /// the step stopped reading.
    void SetReading(bool reading);
    int ConnectionCount() const;

private:
    struct Peer;
    struct State;

    /// What connection n has sent, which it is known to have; it becomes the one read last.
    std::optional<std::string> Read(std::size_t n);
    /// Where an answer goes: the peer read last while it awaits one, else the current connection.
    std::size_t AnswerTo() const;
    void DropClosedPeers();
    void DropTimedOutPeers();
    void Drop(std::size_t n);

    /// Held by every public call; the calls nest.
    mutable std::recursive_mutex m_lock;
    std::unique_ptr<State> m_state;
};

}  // namespace kep
