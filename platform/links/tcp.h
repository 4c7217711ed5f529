// TCP connections to and from other programs. Nothing here blocks for longer than it is told:
// sockets are non-blocking, and waits go through the clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/descriptor.h"
#include "platform/threads/clock.h"

namespace kep {

/// Where the other end of a connection runs. A peer on this machine has its user found from the
/// system's table of connections; nothing there means it could not be found.
struct PeerOrigin {
    bool onThisMachine = false;
    std::optional<std::uint32_t> user;
};

class TcpStream {
public:
    /// `error` receives the negative error number when it fails.
    static std::optional<TcpStream> Connect(const std::string& host, std::uint16_t port, int& error,
                                            Milliseconds timeout = 5000ms);

    explicit TcpStream(Descriptor socket) : m_socket{std::move(socket)} {}

    /// Something to read, or the peer has closed: Read tells which.
    bool IsReadable(Milliseconds timeout = 0ms) const;
    /// The peer has closed or the line broke, and all it sent has been read.
    bool IsClosed() const;
    /// How many bytes it has sent that have not been read.
    std::size_t Unread() const;
    /// Whatever is there, at most `most` bytes. Empty when the peer has closed or the line broke;
    /// nothing when there is nothing to read yet.
    std::optional<std::string> Read(std::size_t most);
    /// False unless every byte went out; `timeout` limits each stall.
    bool Write(std::string_view bytes, Milliseconds timeout = 1000ms);
    PeerOrigin Origin() const;

private:
    Descriptor m_socket;
};

class TcpListener {
public:
    /// Listens on that address alone. `error` receives the negative error number when it fails.
    static std::optional<TcpListener> Listen(const std::string& host, std::uint16_t port,
                                             int& error);

    explicit TcpListener(Descriptor socket) : m_socket{std::move(socket)} {}

    bool HasPeer() const;
    /// Nothing when no peer waits.
    std::optional<TcpStream> Accept();
    /// The port it listens on, which the system chooses when it was asked for 0.
    std::uint16_t Port() const;

private:
    Descriptor m_socket;
};

}  // namespace kep
