// This program's folder holds no driver library, but the working directory does:
// the library must not be loaded from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "captured_output.hpp"
#include "printing/driver_abi.hpp"
#include "printing/printer.hpp"
#include "printing/send_cycle.hpp"
#include "printing/shared_library.hpp"

namespace {

// Runs with a driver library in the working directory but none beside the executable, and checks
// that opening a printer fails instead of loading it. SetUp first asserts that the library really
// is in FAKE_DRIVER_DIR, as the tests would otherwise pass without proving anything. The failure
// is then followed upward: run_send_cycle lets the exception through, while run_click_send_cycle
// turns it into an outcome and a line on stderr.
class WithoutDriverTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(FAKE_DRIVER_DIR) /
                                            driver_library_file_name));
        std::filesystem::current_path(FAKE_DRIVER_DIR);
    }
    const std::string expected_path =
        (shared_library::executable_directory() / driver_library_file_name).string();
};

TEST_F(WithoutDriverTest, OpenersLookOnlyBesideTheProgram) {
    for (void (Printer::*opener)() : {&Printer::openUSB, &Printer::open}) {
        Printer printer;
        try {
            (printer.*opener)();
            FAIL() << "a driver library was loaded from the working directory";
        } catch (const DriverLibraryError& error) {
            // The path in the message shows where the library was looked for.
            EXPECT_NE(std::string(error.what()).find(expected_path), std::string::npos)
                << error.what();
        }
        // Nothing was opened, so nothing can be sent.
        EXPECT_THROW(printer.send("x"), PrinterNotOpenError);
    }
    Printer printer;
    EXPECT_THROW(printer.openCom(), DriverLibraryError);
}

TEST_F(WithoutDriverTest, SendCycleStopsAtTheFailedOpenAfterItsDiagnostic) {
    CapturedOutput output;
    Printer dev;
    EXPECT_THROW(run_send_cycle(dev, compose_wifi_block({"a", "b", "c", "d", "e"})),
                 DriverLibraryError);
    // rfind from position 0 matches only at the start. The five values differ, so "d" shows that
    // the fourth is the SSID.
    EXPECT_EQ(output.out().rfind("发送给打印机的消息： WLAN SSID \"d\"\r\n", 0), 0u);
    EXPECT_EQ(output.out().find("Printer husb"), std::string::npos);
}

TEST_F(WithoutDriverTest, ClickCycleSaysWhichLibraryWasMissing) {
    CapturedOutput output;
    Printer dev;
    const SendOutcome outcome =
        run_click_send_cycle(dev, compose_wifi_block({"a", "b", "c", "d", "e"}));
    EXPECT_FALSE(outcome.sent);
    // Only the start is compared, because further text follows the colon.
    EXPECT_EQ(
        english(outcome.reason).rfind("Cannot load the driver library " + expected_path + ": ", 0),
        0u)
        << english(outcome.reason);
    EXPECT_EQ(output.err(), "Set Wi-Fi failed: " + english(outcome.reason) + "\n");
}

}  // namespace
