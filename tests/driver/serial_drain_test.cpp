// Our real library writing to a serial adapter whose line the test moves and stops
// (a FUSE file with a terminal's ioctls, an output queue and the adapter's own buffer
// behind it): a write returns the count only once the bytes have left, a port that
// stops sending or hangs up fails the write itself, and the close puts the port's
// settings back only once nothing is left to send.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "kernel_objects.hpp"
#include "prerequisite.hpp"
#include "printer_node.hpp"
#include "printing/driver_library.hpp"
#include "printing/shared_library.hpp"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Line = PrinterNode::Line;

namespace {

class SerialDrainTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!node.available()) {
            SKIP_OR_FAIL_WITHOUT("no FUSE here, so no stand-in for a serial adapter: " +
                                 node.why_unavailable());
        }
    }

    std::int32_t open() const { return driver.uniOpenCom(node.serial_path().c_str(), 19200); }
    std::int32_t write(std::int32_t handle) const {
        return driver.uniWrite(handle, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

    PrinterNode node;
    const DriverLibrary driver{shared_library::executable_directory() / driver_library_file_name};
    const std::string bytes = std::string("WLAN SSID \"Shop\"\r\nWLAN WPA \"secret99\"\r\n") +
                              "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n" +
                              '\0';
};

// The kernel's queue empties at once, the adapter sends the last bytes 300 ms later:
// only then has the block left, and only then may the settings go back.
TEST_F(SerialDrainTest, WriteReturnsOnceTheBytesHaveLeftAndTheCloseRestoresAfterThem) {
    CapturedStderr err;
    const std::int32_t handle = open();
    ASSERT_GT(handle, 0) << err.text();
    node.set_line(Line::stuck_in_adapter);
    auto line_moves = std::async(std::launch::async, [this] {
        std::this_thread::sleep_for(300ms);
        node.set_line(Line::moving);
    });
    EXPECT_EQ(write(handle), static_cast<std::int32_t>(bytes.size()));
    const auto returned = Clock::now();
    EXPECT_EQ(driver.uniLastError(), "");
    EXPECT_EQ(driver.uniClose(handle), 1);
    EXPECT_EQ(node.unsent_at_last_settings_change(), 0u);
    line_moves.get();
    EXPECT_EQ(node.sent(), bytes);
    EXPECT_GE(returned, node.last_sent_at());
    EXPECT_EQ(err.text(), "");
}

// A port that stops sending after the write, or goes away during the wait: the write
// says so through its 0 and the library's last error, and the close drops what is left
// and puts the settings back.
TEST_F(SerialDrainTest, APortThatStopsOrHangsUpFailsTheWrite) {
    struct Case {
        const char* name;
        Line line;
        bool hangs_up;
        std::string reason;
    };
    const Case cases[] = {
        {"the line stops", Line::stopped, false,
         "took no data for 5 s: " + std::to_string(bytes.size()) + " bytes were still to be sent"},
        {"the adapter keeps the last bytes", Line::stuck_in_adapter, false,
         "took no data for 5 s: the last bytes stayed in the port"},
        {"the adapter is unplugged", Line::stopped, true,
         "hung up or was unplugged before all data was sent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterNode port;
        ASSERT_TRUE(port.available());
        const std::int32_t handle = driver.uniOpenCom(port.serial_path().c_str(), 19200);
        ASSERT_GT(handle, 0);
        port.set_line(c.line);
        std::future<void> hanging_up;
        if (c.hangs_up) {
            hanging_up = std::async(std::launch::async, [&port] {
                std::this_thread::sleep_for(200ms);
                port.hang_up();
            });
        }
        const auto start = Clock::now();
        EXPECT_EQ(write(handle), 0);
        if (hanging_up.valid()) {
            hanging_up.get();
        } else {
            EXPECT_GE(Clock::now() - start, 5s);
        }
        EXPECT_EQ(driver.uniLastError(),
                  "the printer at " + port.serial_path().string() + " " + c.reason);
        EXPECT_EQ(port.sent(), "");
        driver.uniClose(handle);
    }
}

}  // namespace
