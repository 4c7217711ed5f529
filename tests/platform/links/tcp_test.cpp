/*
 * Exercises TCP listeners and streams over loopback and, where the machine has one, an outer
 * address of its own. Listeners mostly ask for port 0, which lets the system pick a free port, and
 * clients learn it from Port. Failures come back as an empty optional with a negative error
 * number. For the origin test, plain sockets are bound to a chosen source address, and the
 * accepted stream must tell the machine and user behind them.
 */
#include "platform/links/tcp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace kep {
namespace {

// Both ends live in one process, so a test can write at one and read at the other without a second
// thread.
struct Pair {
    TcpListener listener;
    TcpStream client;
    TcpStream server;
};

Pair Connected() {
    int error = 0;
    std::optional<TcpListener> listener = TcpListener::Listen("127.0.0.1", 0, error);
    EXPECT_TRUE(listener) << error;
    std::optional<TcpStream> client = TcpStream::Connect("127.0.0.1", listener->Port(), error);
    EXPECT_TRUE(client) << error;
    // Accept is called only once a connection is seen waiting in the listener's queue.
    EXPECT_TRUE(WaitUntil([&] { return listener->HasPeer(); }, 5s));
    std::optional<TcpStream> server = listener->Accept();
    EXPECT_TRUE(server);
    return {std::move(*listener), std::move(*client), std::move(*server)};
}

TEST(Tcp, CarriesBytesBothWaysAndNoticesTheClose) {
    Pair link = Connected();
    EXPECT_FALSE(link.server.IsReadable());
    // No value means that nothing has arrived yet; an empty string, as at the end of this test,
    // means that the peer has closed.
    EXPECT_EQ(link.server.Read(100), std::nullopt);

    ASSERT_TRUE(link.client.Write(std::string{"ab\0\xFF", 4}));
    ASSERT_TRUE(link.server.IsReadable(5s));
    EXPECT_EQ(link.server.Read(100), (std::string{"ab\0\xFF", 4}));
    ASSERT_TRUE(link.server.Write("reply"));
    ASSERT_TRUE(link.client.IsReadable(5s));
    // The argument is an upper limit: 3 takes "rep" of "reply", and the next read returns the
    // remaining "ly" without waiting for 100 bytes.
    EXPECT_EQ(link.client.Read(3), "rep");
    EXPECT_EQ(link.client.Read(100), "ly");

    ASSERT_TRUE(link.client.Write("last"));
    // Replacing the stream with one that has no descriptor closes the client's socket.
    link.client = TcpStream{Descriptor{}};
    ASSERT_TRUE(link.server.IsReadable(5s));
    EXPECT_FALSE(link.server.IsClosed()) << "what was sent before the close is still there";
    EXPECT_EQ(link.server.Read(100), "last");
    EXPECT_TRUE(link.server.IsClosed());
    EXPECT_EQ(link.server.Read(100), "");
}

TEST(Tcp, ReportsWhyItCannotConnectOrListen) {
    int error = 0;
    std::optional<TcpListener> listener = TcpListener::Listen("127.0.0.1", 0, error);
    ASSERT_TRUE(listener);
    // The port was free a moment ago and its listener is closed again, so a connection to it is
    // refused.
    const std::uint16_t port = listener->Port();
    listener.reset();
    EXPECT_FALSE(TcpStream::Connect("127.0.0.1", port, error));
    EXPECT_EQ(error, -ECONNREFUSED);

    std::optional<TcpListener> first = TcpListener::Listen("127.0.0.1", 0, error);
    ASSERT_TRUE(first);
    EXPECT_FALSE(TcpListener::Listen("127.0.0.1", first->Port(), error));
    EXPECT_EQ(error, -EADDRINUSE);
    // The .invalid domain is reserved and never resolves. The error comes from the name lookup, so
    // only its sign is checked.
    EXPECT_FALSE(TcpListener::Listen("no.such.host.invalid", 0, error));
    EXPECT_LT(error, 0);
}

/// An address of this machine's own that is not a loopback one, where it has one.
std::optional<std::string> OwnOuterAddress() {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0)
        return std::nullopt;
    std::optional<std::string> found;
    for (const ifaddrs* entry = all; entry && !found; entry = entry->ifa_next) {
        // An interface can be listed without an address, and the cast below holds for IPv4 entries
        // only.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if ((ntohl(address.s_addr) >> 24) != 127) {
            std::array<char, INET_ADDRSTRLEN> text{};
            // The assignment copies the text, so the result outlives both the buffer and the list
            // freed below.
            found = inet_ntop(AF_INET, &address, text.data(), text.size());
        }
    }
    freeifaddrs(all);
    return found;
}

/// A plain IPv4 client of `port` on 127.0.0.1 whose own end is `source`.
Descriptor ConnectFrom(const std::string& source, std::uint16_t port) {
    Descriptor client{socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    // The port stays 0, so the system chooses one and only the source address is fixed.
    sockaddr_in from{.sin_family = AF_INET};
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(port)};
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // Binding has to come before connect, which would otherwise let the system choose the source
    // address.
    EXPECT_EQ(bind(client.Get(), reinterpret_cast<sockaddr*>(&from), sizeof from), 0)
        << std::strerror(errno);
    // This completes as soon as the connection is queued at the listener, so the same thread can
    // call Accept afterwards.
    EXPECT_EQ(connect(client.Get(), reinterpret_cast<sockaddr*>(&to), sizeof to), 0)
        << std::strerror(errno);
    return client;
}

// A peer of this machine is known as one whichever of its addresses it speaks from, and over IPv6
// as over IPv4; its user is the one that runs it.
TEST(Tcp, FindsThePeerOfThisMachineAndItsUserWhateverTheAddress) {
    const std::optional<std::string> outer = OwnOuterAddress();
    const struct {
        std::string listen;
        std::string source;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"127.0.0.1", "127.0.0.2"},
        {"::", "127.0.0.1"},  // taken as an IPv6 peer with an IPv4 address
        {"0.0.0.0", outer.value_or("")},
        {"::", outer.value_or("")},
    };
    for (const auto& [listen, source] : cases) {
        if (source.empty())
            continue;  // this machine has no address but its loopback ones
        int error = 0;
        std::optional<TcpListener> listener = TcpListener::Listen(listen, 0, error);
        ASSERT_TRUE(listener) << listen << ": " << error;
        // Held until the end of the round, so the far end is still open when its origin is asked
        // for.
        const Descriptor client = ConnectFrom(source, listener->Port());
        ASSERT_TRUE(WaitUntil([&] { return listener->HasPeer(); }, 5s));
        const std::optional<TcpStream> peer = listener->Accept();
        ASSERT_TRUE(peer);
        const PeerOrigin origin = peer->Origin();
        EXPECT_TRUE(origin.onThisMachine) << listen << " from " << source;
        EXPECT_EQ(origin.user, getuid()) << listen << " from " << source;
    }
    // IPv6 itself, where this machine has it.
    int error = 0;
    // Where listening on ::1 fails, this part is passed over without a failure.
    if (std::optional<TcpListener> listener = TcpListener::Listen("::1", 0, error)) {
        std::optional<TcpStream> client = TcpStream::Connect("::1", listener->Port(), error);
        ASSERT_TRUE(client) << error;
        ASSERT_TRUE(WaitUntil([&] { return listener->HasPeer(); }, 5s));
        const std::optional<TcpStream> peer = listener->Accept();
        ASSERT_TRUE(peer);
        EXPECT_TRUE(peer->Origin().onThisMachine);
        EXPECT_EQ(peer->Origin().user, getuid());
    }
}

}  // namespace
}  // namespace kep
