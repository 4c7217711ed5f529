#include "platform/links/tcp.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace kep {
namespace {

using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

AddressList Resolve(const std::string& host, std::uint16_t port, int& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (status != 0)
        error = status == EAI_SYSTEM ? -errno : -EADDRNOTAVAIL;
    return {status == 0 ? found : nullptr, &freeaddrinfo};
}

Descriptor OpenSocket(const addrinfo& address) {
    return Descriptor{socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                             address.ai_protocol)};
}

short Poll(const Descriptor& socket, short events) {
    pollfd request{socket.Get(), events, 0};
    poll(&request, 1, 0);
    return request.revents;
}

bool WaitFor(const Descriptor& socket, short events, Milliseconds timeout) {
    if (Poll(socket, events) != 0)
        return true;
    return timeout > 0ms && WaitUntil([&] { return Poll(socket, events) != 0; }, timeout);
}

int PendingError(const Descriptor& socket) {
    int error = 0;
    socklen_t size = sizeof error;
    getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &size);
    return error;
}

/// An address and port as the system's table of connections prints them: each 32-bit word of
/// the address as it lies in memory, in hexadecimal, then the port.
std::string TableEndpoint(const sockaddr_storage& address) {
    std::string text;
    const auto word = [&text](std::uint32_t value) { text += fmt::format("{:08X}", value); };
    if (address.ss_family == AF_INET6) {
        const auto& ip6 = reinterpret_cast<const sockaddr_in6&>(address);
        for (int n = 0; n < 4; ++n) {
            std::uint32_t value = 0;
            std::memcpy(&value, ip6.sin6_addr.s6_addr + 4 * n, sizeof value);
            word(value);
        }
        return text + fmt::format(":{:04X}", ntohs(ip6.sin6_port));
    }
    const auto& ip4 = reinterpret_cast<const sockaddr_in&>(address);
    word(ip4.sin_addr.s_addr);
    return text + fmt::format(":{:04X}", ntohs(ip4.sin_port));
}

/// An IPv4 address that a listener on every address takes in as IPv6, given back as the IPv4 one
/// that it is; any other as it is.
sockaddr_storage Unmapped(const sockaddr_storage& address) {
    const auto& ip6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (address.ss_family != AF_INET6 || !IN6_IS_ADDR_V4MAPPED(&ip6.sin6_addr))
        return address;
    sockaddr_storage plain{};
    auto& ip4 = reinterpret_cast<sockaddr_in&>(plain);
    ip4.sin_family = AF_INET;
    ip4.sin_port = ip6.sin6_port;
    std::memcpy(&ip4.sin_addr, ip6.sin6_addr.s6_addr + 12, sizeof ip4.sin_addr);
    return plain;
}

/// An IPv4 address as an IPv6 socket sees it.
sockaddr_storage Mapped(const sockaddr_storage& address) {
    sockaddr_storage mapped{};
    auto& ip6 = reinterpret_cast<sockaddr_in6&>(mapped);
    const auto& ip4 = reinterpret_cast<const sockaddr_in&>(address);
    ip6.sin6_family = AF_INET6;
    ip6.sin6_port = ip4.sin_port;
    ip6.sin6_addr.s6_addr[10] = 0xFF;
    ip6.sin6_addr.s6_addr[11] = 0xFF;
    std::memcpy(ip6.sin6_addr.s6_addr + 12, &ip4.sin_addr, sizeof ip4.sin_addr);
    return mapped;
}

bool IsLoopback(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET6)
        return IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6&>(address).sin6_addr);
    return (ntohl(reinterpret_cast<const sockaddr_in&>(address).sin_addr.s_addr) >> 24) == 127;
}

bool SameHost(const sockaddr_storage& a, const sockaddr& b) {
    if (a.ss_family != b.sa_family)
        return false;
    if (a.ss_family == AF_INET6)
        return std::memcmp(&reinterpret_cast<const sockaddr_in6&>(a).sin6_addr,
                           &reinterpret_cast<const sockaddr_in6&>(b).sin6_addr,
                           sizeof(in6_addr)) == 0;
    return reinterpret_cast<const sockaddr_in&>(a).sin_addr.s_addr ==
           reinterpret_cast<const sockaddr_in&>(b).sin_addr.s_addr;
}

/// Whether the address is one of this machine's own, on any of its interfaces.
bool IsOwnAddress(const sockaddr_storage& address) {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0)
        return true;  // unknown, so never taken for a peer from elsewhere
    bool own = false;
    for (const ifaddrs* entry = all; entry && !own; entry = entry->ifa_next)
        own = entry->ifa_addr && SameHost(address, *entry->ifa_addr);
    freeifaddrs(all);
    return own;
}

/// The user of the socket at `local` that is connected to `remote`, from a table whose lines
/// read "n: local remote state queues timer retransmits uid ...".
std::optional<std::uint32_t> UserInTable(const char* table, const std::string& local,
                                         const std::string& remote) {
    std::ifstream lines{table};
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::istringstream fields{line};
        std::string slot, from, to, state, queues, timer, retransmits;
        std::uint32_t user = 0;
        if (!(fields >> slot >> from >> to >> state >> queues >> timer >> retransmits >> user))
            continue;
        if (from == local && to == remote)
            return user;
    }
    return std::nullopt;
}

/// The user of the peer's socket, whose own end is our far end; an IPv4 peer may have a socket of
/// either kind.
std::optional<std::uint32_t> UserOfPeer(const sockaddr_storage& theirs,
                                        const sockaddr_storage& mine) {
    if (theirs.ss_family == AF_INET6)
        return UserInTable("/proc/net/tcp6", TableEndpoint(theirs), TableEndpoint(mine));
    if (std::optional<std::uint32_t> user =
            UserInTable("/proc/net/tcp", TableEndpoint(theirs), TableEndpoint(mine)))
        return user;
    return UserInTable("/proc/net/tcp6", TableEndpoint(Mapped(theirs)),
                       TableEndpoint(Mapped(mine)));
}

}  // namespace

// A peer may speak from any address of this machine, not only from a loopback one.
PeerOrigin TcpStream::Origin() const {
    sockaddr_storage mine{};
    sockaddr_storage theirs{};
    socklen_t mineSize = sizeof mine;
    socklen_t theirsSize = sizeof theirs;
    if (getsockname(m_socket.Get(), reinterpret_cast<sockaddr*>(&mine), &mineSize) != 0 ||
        getpeername(m_socket.Get(), reinterpret_cast<sockaddr*>(&theirs), &theirsSize) != 0)
        return {.onThisMachine = true};  // unknown, so never taken for a peer from elsewhere
    mine = Unmapped(mine);
    theirs = Unmapped(theirs);
    if (!IsLoopback(theirs) && !IsOwnAddress(theirs))
        return {};
    return {.onThisMachine = true, .user = UserOfPeer(theirs, mine)};
}

std::optional<TcpStream> TcpStream::Connect(const std::string& host, std::uint16_t port, int& error,
                                            Milliseconds timeout) {
    error = -EHOSTUNREACH;
    const AddressList addresses = Resolve(host, port, error);
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        Descriptor socket = OpenSocket(*address);
        if (!socket) {
            error = -errno;
            continue;
        }
        if (connect(socket.Get(), address->ai_addr, address->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                error = -errno;
                continue;
            }
            if (!WaitFor(socket, POLLOUT, timeout)) {
                error = -ETIMEDOUT;
                continue;
            }
            if (const int pending = PendingError(socket); pending != 0) {
                error = -pending;
                continue;
            }
        }
        const int on = 1;
        setsockopt(socket.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        error = 0;
        return TcpStream{std::move(socket)};
    }
    return std::nullopt;
}

bool TcpStream::IsReadable(Milliseconds timeout) const {
    return WaitFor(m_socket, POLLIN, timeout);
}

bool TcpStream::IsClosed() const {
    const short events = Poll(m_socket, POLLIN);
    if ((events & (POLLERR | POLLNVAL)) != 0)
        return true;
    if ((events & (POLLIN | POLLHUP)) == 0)
        return false;
    char byte = 0;
    const ssize_t count = recv(m_socket.Get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

std::size_t TcpStream::Unread() const {
    int count = 0;
    if (ioctl(m_socket.Get(), FIONREAD, &count) != 0 || count < 0)
        return 0;
    return static_cast<std::size_t>(count);
}

std::optional<std::string> TcpStream::Read(std::size_t most) {
    std::string bytes(most, '\0');
    const ssize_t count = recv(m_socket.Get(), bytes.data(), most, 0);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return std::nullopt;
    bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return bytes;
}

bool TcpStream::Write(std::string_view bytes, Milliseconds timeout) {
    while (!bytes.empty()) {
        const ssize_t sent = send(m_socket.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0)
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        else if ((errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) ||
                 !WaitFor(m_socket, POLLOUT, timeout))
            return false;
    }
    return true;
}

std::optional<TcpListener> TcpListener::Listen(const std::string& host, std::uint16_t port,
                                               int& error) {
    error = -EADDRNOTAVAIL;
    const AddressList addresses = Resolve(host, port, error);
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        Descriptor socket = OpenSocket(*address);
        const int on = 1;
        if (!socket || setsockopt(socket.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            bind(socket.Get(), address->ai_addr, address->ai_addrlen) != 0 ||
            listen(socket.Get(), SOMAXCONN) != 0) {
            error = -errno;
            continue;
        }
        error = 0;
        return TcpListener{std::move(socket)};
    }
    return std::nullopt;
}

bool TcpListener::HasPeer() const {
    return Poll(m_socket, POLLIN) != 0;
}

std::optional<TcpStream> TcpListener::Accept() {
    Descriptor peer{accept4(m_socket.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)};
    if (!peer)
        return std::nullopt;
    return TcpStream{std::move(peer)};
}

std::uint16_t TcpListener::Port() const {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getsockname(m_socket.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

}  // namespace kep
