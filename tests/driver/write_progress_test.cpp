// Our Linux driver library's writes and closes over time, against real
// pseudo-terminals: a write gives up only when the device has taken nothing for 5 s,
// whatever the block's size, and a close waits for a write in progress.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "kernel_objects.hpp"
#include "printing/driver_library.hpp"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

class WriteProgressTest : public testing::Test {
  protected:
    void TearDown() override { unsetenv("TAVROLINK_TEST_PRINTER_NODES"); }

    std::int32_t write(std::int32_t handle, const std::string& bytes) const {
        return driver.uniWrite(handle, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }

    const DriverLibrary driver{REAL_DRIVER_PATH};
};

// 256 KiB: far more than the pty's own buffers (some 64 KiB) take at once.
const std::string large_block(256 * 1024, 'x');

// Reads `chunk` bytes from fd every `interval` until `total` came or `stop_after`
// bytes were read; returns what came and when the last byte came.
struct SlowReader {
    std::string received;
    Clock::time_point last_read;
};
SlowReader read_slowly(int fd, std::size_t total, std::size_t chunk,
                       std::chrono::milliseconds interval, std::size_t stop_after) {
    SlowReader reader;
    std::string buffer(chunk, '\0');
    while (reader.received.size() < total && reader.received.size() < stop_after) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 10000) <= 0) {
            break;
        }
        // Never past stop_after: a short read must not make the next one overshoot.
        const std::size_t wanted =
            std::min({chunk, total - reader.received.size(), stop_after - reader.received.size()});
        const ssize_t n = ::read(fd, buffer.data(), wanted);
        if (n <= 0) {
            break;
        }
        reader.received.append(buffer, 0, static_cast<std::size_t>(n));
        reader.last_read = Clock::now();
        std::this_thread::sleep_for(interval);
    }
    return reader;
}

TEST_F(WriteProgressTest, StalledReaderFailsTheWrite5sAfterItsLastByte) {
    PseudoTerminal port;
    const std::int32_t handle = driver.uniOpenCom(port.slave_path().c_str(), 115200);
    ASSERT_GT(handle, 0);
    auto reader = std::async(std::launch::async, read_slowly, port.master(), large_block.size(),
                             1024, 0ms, 4096);
    EXPECT_EQ(write(handle, large_block), 0);
    const auto returned = Clock::now();
    const std::string line = driver.uniLastError().value_or("");
    const SlowReader read = reader.get();
    EXPECT_EQ(read.received.size(), 4096u);
    EXPECT_GE(returned - read.last_read, 5s);
    EXPECT_EQ(line.rfind("the printer at " + port.slave_path() + " took no data for 5 s: ", 0), 0u)
        << line;
    EXPECT_NE(line.find(" of 262144 bytes were taken"), std::string::npos) << line;
    driver.uniClose(handle);
}

// At 4,000,000 bit/s the block needs 0.66 s on the line, yet the reader takes more
// than 5 s in all: only progress, not the block's size, may decide.
TEST_F(WriteProgressTest, SlowButSteadyReaderGetsEveryByte) {
    PseudoTerminal port;
    const std::int32_t handle = driver.uniOpenCom(port.slave_path().c_str(), 4000000);
    ASSERT_GT(handle, 0);
    std::string block;
    for (std::size_t i = 0; block.size() < large_block.size(); ++i) {
        block += std::to_string(i) + ',';
    }
    auto reader = std::async(std::launch::async, read_slowly, port.master(), block.size(), 1024,
                             50ms, block.size());
    const auto start = Clock::now();
    EXPECT_EQ(write(handle, block), static_cast<std::int32_t>(block.size()));
    EXPECT_GT(Clock::now() - start, 5s);
    EXPECT_TRUE(reader.get().received == block);
    EXPECT_EQ(driver.uniClose(handle), 1);
}

// A close on one thread while another writes must not put the terminal's own
// settings back in the middle of the write (a cooked terminal turns LF into CR LF).
TEST_F(WriteProgressTest, CloseWaitsForAWriteInProgress) {
    PseudoTerminal port;
    setenv("TAVROLINK_TEST_PRINTER_NODES", port.slave_path().c_str(), 1);
    const std::int32_t handle = driver.uniOpenUsb();
    ASSERT_GT(handle, 0);
    std::string block;
    while (block.size() < 200000) {
        block += "x\n";
    }
    auto reader = std::async(std::launch::async, read_slowly, port.master(), block.size(), 4096,
                             1ms, block.size());
    std::int32_t written = -1;
    std::atomic<bool> writing{false};
    std::thread writer([&] {
        writing = true;
        written = write(handle, block);
    });
    // The write takes some 50 ms at the reader's pace; the close comes in the middle.
    while (!writing) {
        std::this_thread::yield();
    }
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(driver.uniClose(handle), 1);
    writer.join();
    EXPECT_EQ(written, static_cast<std::int32_t>(block.size()));
    const std::string received = reader.get().received;
    EXPECT_EQ(received.find('\r'), std::string::npos);
    EXPECT_TRUE(received == block) << received.size() << " bytes of " << block.size();
    EXPECT_EQ(port.read(1, 200ms), "");
}

}  // namespace
