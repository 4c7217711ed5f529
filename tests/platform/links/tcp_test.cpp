#include "platform/links/tcp.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace kep {
namespace {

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
    EXPECT_TRUE(WaitUntil([&] { return listener->HasPeer(); }, 5s));
    std::optional<TcpStream> server = listener->Accept();
    EXPECT_TRUE(server);
    return {std::move(*listener), std::move(*client), std::move(*server)};
}

TEST(Tcp, CarriesBytesBothWaysAndNoticesTheClose) {
    Pair link = Connected();
    EXPECT_FALSE(link.server.IsReadable());
    EXPECT_EQ(link.server.Read(100), std::nullopt);

    ASSERT_TRUE(link.client.Write(std::string{"ab\0\xFF", 4}));
    ASSERT_TRUE(link.server.IsReadable(5s));
    EXPECT_EQ(link.server.Read(100), (std::string{"ab\0\xFF", 4}));
    ASSERT_TRUE(link.server.Write("reply"));
    ASSERT_TRUE(link.client.IsReadable(5s));
    EXPECT_EQ(link.client.Read(3), "rep");
    EXPECT_EQ(link.client.Read(100), "ly");

    ASSERT_TRUE(link.client.Write("last"));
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
    const std::uint16_t port = listener->Port();
    listener.reset();
    EXPECT_FALSE(TcpStream::Connect("127.0.0.1", port, error));
    EXPECT_EQ(error, -ECONNREFUSED);

    std::optional<TcpListener> first = TcpListener::Listen("127.0.0.1", 0, error);
    ASSERT_TRUE(first);
    EXPECT_FALSE(TcpListener::Listen("127.0.0.1", first->Port(), error));
    EXPECT_EQ(error, -EADDRINUSE);
    EXPECT_FALSE(TcpListener::Listen("no.such.host.invalid", 0, error));
    EXPECT_LT(error, 0);
}

}  // namespace
}  // namespace kep
