#include "platform/FileHandle.h"
#include "platform/SocketSendLinux.h"

#include <array>
#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>

namespace {

// The demo service sends through SendAll to clients that may hang up at any
// moment: that must fail the send, never end the process with SIGPIPE.
TEST(SendAll, DeliversEveryByteAndReportsAPeerThatHasGone) {
    std::array<int, 2> fds{};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds.data()), 0);
    platform::TFileHandle ours(fds[0]);
    platform::TFileHandle peer(fds[1]);

    EXPECT_FALSE(platform::SendAll(fds[0], std::string_view("hello")));
    std::array<char, 16> buffer{};
    ASSERT_EQ(::recv(fds[1], buffer.data(), buffer.size(), 0), 5);
    EXPECT_EQ(std::string(buffer.data(), 5), "hello");

    peer.Close();
    EXPECT_EQ(platform::SendAll(fds[0], std::string_view("anyone?")),
              std::error_code(EPIPE, std::generic_category()));
}

} // namespace
