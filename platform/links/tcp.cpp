#include "platform/links/tcp.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>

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

}  // namespace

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
