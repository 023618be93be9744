// Beside this program stands a recording library that lacks uniWrite, so the send
// fails after the printer was opened: the connection must still be closed, after the
// usual pause, and the click must end with the error.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "captured_output.hpp"
#include "fake_driver.hpp"
#include "printing/printer.hpp"
#include "printing/send_cycle.hpp"

using namespace std::chrono_literals;

namespace {

TEST(CycleWithoutWriteTest, FailedSendStillClosesAfterThePause) {
    FakeDriver driver;
    driver.reset();
    CapturedOutput output;
    Printer dev;
    const SendOutcome outcome =
        run_click_send_cycle(dev, compose_wifi_block({"a", "b", "c", "d", "e"}));

    EXPECT_EQ(driver.function_names(), (std::vector<std::string>{"uniOpenUsb", "uniClose"}));
    const auto calls = driver.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].handle, 7);
    EXPECT_GE(calls[1].time - calls[0].time, 100ms);

    EXPECT_FALSE(outcome.sent);
    EXPECT_NE(english(outcome.reason)
                  .find(" has no function uniWrite (looked for uniWrite, _uniWrite@12, "
                        "uniWrite@12)"),
              std::string::npos)
        << english(outcome.reason);
    EXPECT_EQ(output.err(), "Set Wi-Fi failed: " + english(outcome.reason) + "\n");
    EXPECT_EQ(output.out().find("Send succeed"), std::string::npos);
}

}  // namespace
