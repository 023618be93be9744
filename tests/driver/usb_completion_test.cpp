// Our real library beside this program, writing to a node with a USB printer's
// semantics: a write is reported done only once the printer has taken the data; a
// transfer that ended with an error, an unplugged printer and a printer that takes
// nothing are failures, and the printer's status explains a write that did not
// complete, never turns one that did into a failure.
#include <linux/lp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "captured_output.hpp"
#include "kernel_objects.hpp"
#include "prerequisite.hpp"
#include "printer_node.hpp"
#include "printing/driver_library.hpp"
#include "printing/printer.hpp"
#include "printing/send_cycle.hpp"
#include "printing/shared_library.hpp"
#include "stand_in_printers.hpp"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Transfers = PrinterNode::Transfers;

namespace {

// The status byte's lines: online (select) and no error are high when all is well.
constexpr int ready = LP_PSELECD | LP_PERRORP;
constexpr int paper_out = ready | LP_POUTPA;
constexpr int offline = LP_PERRORP;

class UsbCompletionTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!node.available()) {
            SKIP_OR_FAIL_WITHOUT("no FUSE here, so no stand-in for a USB printer node: " +
                                 node.why_unavailable());
        }
        stand_in.emplace(node.path());
    }

    std::int32_t write(std::int32_t handle) const {
        return driver.uniWrite(handle, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    std::string taken_none() const {
        return ": 0 of " + std::to_string(bytes.size()) + " bytes were taken";
    }

    PrinterNode node;
    std::optional<StandInPrinters> stand_in;
    const DriverLibrary driver{shared_library::executable_directory() / driver_library_file_name};
    const WifiCommandBlock block =
        compose_wifi_block({"192.168.1.100", "255.255.255.0", "192.168.1.1", "Shop", "secret99"});
    const std::string bytes = block.text + '\0';
};

// The write itself returns only once the printer has taken the data (the close would
// wait for the transfer too, so the whole cycle's time proves nothing).
TEST_F(UsbCompletionTest, WriteReturnsOnlyOnceThePrinterTookTheData) {
    CapturedStderr err;
    const std::int32_t handle = driver.uniOpenUsb();
    ASSERT_GT(handle, 0) << err.text();
    auto taken_at = std::async(std::launch::async, [this] {
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(node.received(), bytes);
        const auto now = Clock::now();
        node.take_data();
        return now;
    });
    EXPECT_EQ(write(handle), static_cast<std::int32_t>(bytes.size()));
    const auto returned = Clock::now();
    EXPECT_GE(returned, taken_at.get());
    EXPECT_EQ(driver.uniLastError(), "");
    EXPECT_EQ(driver.uniClose(handle), 1);
    EXPECT_EQ(node.received(), bytes);
}

// How a transfer ends, with what the printer's status byte says meanwhile.
struct Ending {
    const char* name;
    Transfers transfers;
    int status;
    bool unplugged_during_the_write;
    // Empty: the write is done. The node's path stands for NODE.
    std::string reason;
};

TEST_F(UsbCompletionTest, EachEndingOfATransferAndWhatTheStatusSays) {
    const Ending endings[] = {
        {"taken", Transfers::taken, ready, false, ""},
        // Many printers and adapters answer with fixed or zero bits.
        {"taken, status byte 0", Transfers::taken, 0, false, ""},
        {"taken, paper out", Transfers::taken, paper_out, false, ""},
        {"taken, offline", Transfers::taken, offline, false, ""},
        {"ended with an error", Transfers::failed, ready, false,
         "the transfer to the printer at NODE ended with an error" + taken_none()},
        {"ended with an error, paper out", Transfers::failed, paper_out, false,
         "the printer is out of paper"},
        {"unplugged during the write", Transfers::held, ready, true,
         "the printer at NODE was unplugged" + taken_none()},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        PrinterNode printer;
        ASSERT_TRUE(printer.available());
        const StandInPrinters this_one(printer.path());
        printer.set_status(ending.status);
        printer.end_transfers(ending.transfers);
        CapturedStderr err;
        const std::int32_t handle = driver.uniOpenUsb();
        ASSERT_GT(handle, 0) << err.text();
        std::future<void> unplugging;
        if (ending.unplugged_during_the_write) {
            unplugging = std::async(std::launch::async, [&printer] {
                std::this_thread::sleep_for(200ms);
                printer.unplug();
            });
        }
        const std::int32_t written = write(handle);
        if (unplugging.valid()) {
            unplugging.get();
        }
        EXPECT_EQ(written, ending.reason.empty() ? static_cast<std::int32_t>(bytes.size()) : 0);
        std::string reason = ending.reason;
        if (const auto at = reason.find("NODE"); at != std::string::npos) {
            reason.replace(at, 4, printer.path().string());
        }
        EXPECT_EQ(driver.uniLastError(), reason);
        driver.uniClose(handle);
        EXPECT_EQ(printer.received(), bytes);
    }
}

// A printer that takes nothing fails the write after 5 s; its status says why where
// it can.
TEST_F(UsbCompletionTest, APrinterThatTakesNothingFailsAfter5sWithWhatItsStatusSays) {
    const std::pair<int, std::string> stalls[] = {
        {paper_out, "the printer is out of paper"},
        {offline, "the printer is offline"},
    };
    for (const auto& [status, reason] : stalls) {
        SCOPED_TRACE(reason);
        PrinterNode printer;
        ASSERT_TRUE(printer.available());
        const StandInPrinters this_one(printer.path());
        printer.set_status(status);
        CapturedStderr err;
        const std::int32_t handle = driver.uniOpenUsb();
        ASSERT_GT(handle, 0) << err.text();
        const auto start = Clock::now();
        EXPECT_EQ(write(handle), 0);
        EXPECT_GE(Clock::now() - start, 5s);
        EXPECT_EQ(driver.uniLastError(), reason);
        // Taken at last: the close need not wait for it.
        printer.take_data();
        driver.uniClose(handle);
    }
}

TEST_F(UsbCompletionTest, AClickToAPrinterThatTakesNothingSaysWhyAfter5s) {
    CapturedOutput output;
    CapturedStderr err;
    const auto start = Clock::now();
    Printer dev;
    const SendOutcome outcome = run_click_send_cycle(dev, block);
    EXPECT_GE(Clock::now() - start, 5s);
    EXPECT_FALSE(outcome.sent);
    const std::string reason =
        "the printer at " + node.path().string() + " took no data for 5 s" + taken_none();
    EXPECT_EQ(english(outcome.reason), reason);
    EXPECT_EQ(output.out().find("Send succeed"), std::string::npos) << output.out();
    // The reason reaches the status line, and only there.
    EXPECT_EQ(err.text(), "");
}

}  // namespace
