// Our real library beside this program, writing to a node with a USB printer's
// semantics: a write is reported done only once the printer has taken the data.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "captured_output.hpp"
#include "kernel_objects.hpp"
#include "prerequisite.hpp"
#include "printer.hpp"
#include "printer_node.hpp"
#include "send_cycle.hpp"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

class UsbCompletionTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!node.available()) {
            SKIP_OR_FAIL_WITHOUT("no FUSE here, so no stand-in for a USB printer node: " +
                                 node.why_unavailable());
        }
        setenv("TAVROLINK_TEST_PRINTER_NODES", node.path().c_str(), 1);
    }
    void TearDown() override { unsetenv("TAVROLINK_TEST_PRINTER_NODES"); }

    PrinterNode node;
    const WifiCommandBlock block =
        compose_wifi_block({"192.168.1.100", "255.255.255.0", "192.168.1.1", "Shop", "secret99"});
};

TEST_F(UsbCompletionTest, SendSucceedsOnlyOnceThePrinterTookTheData) {
    CapturedOutput output;
    const auto start = Clock::now();
    auto printer_takes_it = std::async(std::launch::async, [this] {
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(node.received(), block.text + '\0');
        node.take_data();
    });
    Printer dev;
    const SendOutcome outcome = run_click_send_cycle(dev, block);
    printer_takes_it.get();
    EXPECT_TRUE(outcome.sent) << english(outcome.reason);
    EXPECT_GE(Clock::now() - start, 500ms);
    EXPECT_NE(output.out().find("Send succeed\n"), std::string::npos);
    EXPECT_EQ(node.received(), block.text + '\0');
}

TEST_F(UsbCompletionTest, PrinterThatNeverTakesTheDataFailsAfter5s) {
    CapturedOutput output;
    CapturedStderr err;
    const auto start = Clock::now();
    Printer dev;
    const SendOutcome outcome = run_click_send_cycle(dev, block);
    EXPECT_GE(Clock::now() - start, 5s);
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(english(outcome.reason), "the printer did not take the data within 5 s");
    EXPECT_EQ(output.out().find("Send succeed"), std::string::npos) << output.out();
    // The reason reaches the status line, and only there.
    EXPECT_EQ(err.text(), "");
}

}  // namespace
