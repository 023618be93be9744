// The look with real sockets. LoopbackLook runs anywhere and looks at 127.0.0.1 only;
// TestNetworkLook runs inside the test network (test_network.py, with this computer's
// default route through the printers' side, where any packet that leaves is counted).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "form/ipv4.hpp"
#include "network/local_addresses.hpp"
#include "network/network_look.hpp"
#include "network/printer_network.hpp"
#include "test_network.hpp"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Checks how one connection attempt to an address is classed: accepted or refused counts as
// answered, no reply within the bound as silent, and an address outside this computer's network as
// off_network. The loopback tests produce each reply with sockets they open themselves. The
// fixture tests have test_network stage the devices and read its connection counts to see whether
// a look really went out. That network outlives a single test, so a test that joins or refuses an
// address also leaves it at its end.
constexpr std::uint32_t loopback = 0x7F000001;

// A TCP listener on 127.0.0.1 at a port of the system's choosing.
class LoopbackListener {
  public:
    explicit LoopbackListener(int backlog = 16)
        : descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Addresses are kept in host byte order and swapped only for the socket calls: 0x7F000001
        // becomes the bytes 127, 0, 0, 1.
        address.sin_addr.s_addr = htonl(loopback);
        EXPECT_EQ(bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(descriptor, backlog), 0);
        // The port was left at zero for bind to fill, so it has to be read back from the socket.
        socklen_t size = sizeof address;
        getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~LoopbackListener() { close(descriptor); }
    // A copy would close the same descriptor a second time.
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    const int descriptor;
    std::uint16_t port = 0;
};

TEST(LoopbackLook, AListenerAnswers) {
    // Nothing calls accept: the kernel completes the handshake from the listen queue, so no second
    // thread is needed.
    const LoopbackListener printer;
    EXPECT_EQ(look_at(loopback, printer.port), LookResult::answered);
}

TEST(LoopbackLook, ARefusedConnectionAnswersToo) {
    std::uint16_t port = 0;
    {
        // The inner scope closes the listener before the look, leaving a port that was free a
        // moment ago and that the kernel now refuses.
        const LoopbackListener gone;
        port = gone.port;
    }
    EXPECT_EQ(look_at(loopback, port), LookResult::answered);
}

TEST(LoopbackLook, NoAnswerWithinTheBoundIsSilentAfterTheBound) {
    // A listener whose queue is full drops each further connection's first packet
    // without a word, as an address with no device behind it does.
    const LoopbackListener busy(0);
    std::vector<int> queued;
    // Linux still queues one connection at a backlog of 0; four attempts overfill it, and with no
    // accept it stays full.
    for (int index = 0; index < 4; ++index) {
        // Non-blocking, or connect would hang here on the first attempt that gets dropped.
        const int client = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(busy.port);
        address.sin_addr.s_addr = htonl(loopback);
        connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
        queued.push_back(client);
    }
    const milliseconds bound(300);
    const auto start = steady_clock::now();
    EXPECT_EQ(look_at(loopback, busy.port, bound), LookResult::silent);
    // Only the lower limit is checked, since a busy machine may finish late but must not give up
    // early.
    EXPECT_GE(steady_clock::now() - start, bound);
    for (const int client : queued) {
        close(client);
    }
}

TEST(LoopbackLook, ThisComputersAddressesLeaveLoopbackOut) {
    for (const InterfaceAddress& local : local_ipv4_addresses()) {
        EXPECT_NE(local.address >> 24, 127u) << dotted(local.address);
    }
}

class TestNetworkLook : public testing::Test {
  protected:
    void SetUp() override {
        if (!test_network::available()) {
            GTEST_SKIP() << "only inside tests/network/test_network.py";
        }
    }
};

TEST_F(TestNetworkLook, ThisComputersTestAddressIsItsOnlyOne) {
    const auto locals = local_ipv4_addresses();
    // Stops the test here on an empty list, which the indexing below could not survive.
    ASSERT_EQ(locals.size(), 1u);
    EXPECT_EQ(dotted(locals[0].address), "192.168.1.10");
    EXPECT_EQ(dotted(locals[0].mask), "255.255.255.0");
}

TEST_F(TestNetworkLook, AJoinedPrinterAndARefusingDeviceAnswer) {
    test_network::join("192.168.1.100");
    test_network::refuse("192.168.1.101");
    EXPECT_EQ(look_at(*parse_ipv4("192.168.1.100")), LookResult::answered);
    EXPECT_EQ(test_network::connections("192.168.1.100"), 1);
    EXPECT_EQ(look_at(*parse_ipv4("192.168.1.101")), LookResult::answered);
    test_network::leave("192.168.1.100");
    test_network::leave("192.168.1.101");
}

TEST_F(TestNetworkLook, AnAddressWithNoDeviceIsSilentAfterTheBound) {
    const auto start = steady_clock::now();
    // No bound is passed, so this covers the default one.
    EXPECT_EQ(look_at(*parse_ipv4("192.168.1.77")), LookResult::silent);
    EXPECT_GE(steady_clock::now() - start, look_bound);
}

TEST_F(TestNetworkLook, TheWindowsLookStaysOnThisComputersNetwork) {
    // Both answer if looked at: the second through this computer's default route.
    test_network::join("192.168.1.100");
    test_network::join("10.20.0.5");
    EXPECT_EQ(look_from_this_network(*printer_network("192.168.1.100", "255.255.255.0")),
              LookResult::answered);
    EXPECT_EQ(test_network::connections("192.168.1.100"), 1);
    EXPECT_EQ(look_from_this_network(*printer_network("10.20.0.5", "255.255.255.0")),
              LookResult::off_network);
    EXPECT_EQ(test_network::connections("10.20.0.5"), 0);
    // What a look at it would have done.
    EXPECT_EQ(look_at(*parse_ipv4("10.20.0.5")), LookResult::answered);
    // Shows that the 0 above was not due to an unreachable device or a count that misses it.
    EXPECT_EQ(test_network::connections("10.20.0.5"), 1);
    test_network::leave("192.168.1.100");
    test_network::leave("10.20.0.5");
}

}  // namespace
