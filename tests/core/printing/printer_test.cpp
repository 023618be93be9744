/*
 * Runs Printer and the send cycle against a fake driver that records calls with their arguments
 * and times, then compares the records and the captured console text with what is expected. The
 * usual path is open, send, close, which the fake sees as uniOpenUsb or uniOpenCom, uniWrite and
 * uniClose. Nothing here hands the fake to a Printer, so its records and results must be reset
 * before each case. The tests outside the fixture need no fake: they check the wording of outcomes
 * and how DriverLibrary reports a missing file or function.
 */
#include "printing/printer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "captured_output.hpp"
#include "fake_driver.hpp"
#include "printing/driver_library.hpp"
#include "printing/send_cycle.hpp"

using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

class PrinterTest : public testing::Test {
  protected:
    // Tests index calls() from zero, and several expect handle 7, the opener's result after a
    // plain reset().
    void SetUp() override { driver.reset(); }
    FakeDriver driver;
};

TEST_F(PrinterTest, SendWritesTheBlockAndOneZeroByte) {
    // The s suffix keeps the inner zero: "a\0b"s has three bytes, so the count must be 4, where a
    // C string length would stop at one byte. The empty block is still written, as a single zero
    // byte with count 1.
    for (const std::string& data : {"abc"s, ""s, "a\0b"s, "WLAN SSID \"x\"\r\n"s}) {
        driver.reset();
        Printer printer;
        printer.openUSB();
        printer.send(data);
        const auto calls = driver.calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].function, "uniWrite");
        EXPECT_EQ(calls[1].handle, 7);
        EXPECT_EQ(calls[1].count, static_cast<std::int32_t>(data.size() + 1));
        EXPECT_EQ(calls[1].bytes, data + '\0');
    }
}

TEST_F(PrinterTest, SendReturnsTheLibraryResultUnchanged) {
    // 0 means failure to the send cycle, yet send itself passes it on; the two extremes would
    // expose narrowing or clamping.
    for (const std::int32_t result : {0, 1, -1, 42, INT32_MIN, INT32_MAX}) {
        driver.reset_with_write_result(7, result);
        Printer printer;
        printer.openUSB();
        EXPECT_EQ(printer.send("abc"), result);
    }
}

TEST_F(PrinterTest, ClosePausesThenReleasesEvenAfterAFailedWrite) {
    driver.reset_with_write_result(-5, 0);
    Printer printer;
    printer.openUSB();
    EXPECT_EQ(printer.send("abc"), 0);
    // Taken after send, so the 100 ms below can come only from close.
    const auto entered = std::chrono::steady_clock::now();
    printer.close();
    const auto calls = driver.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].function, "uniClose");
    // The handle is passed on untested, whatever it is.
    EXPECT_EQ(calls[2].handle, -5);
    // The fake's time stamp is that of the uniClose call, so a pause placed after the release
    // would fail here.
    EXPECT_GE(calls[2].time - entered, 100ms);
}

TEST_F(PrinterTest, OpenersWriteTheirDiagnosticLines) {
    // A member pointer lets one body run both openers, whose lines differ: openUSB prints a colon
    // and two spaces, open a single space.
    struct Case {
        void (Printer::*open)();
        const char* line;
    };
    for (const Case& c : {Case{&Printer::openUSB, "Printer husb:  7\n"},
                          Case{&Printer::open, "Printer husb 7\n"}}) {
        driver.reset();
        CapturedOutput output;
        Printer printer;
        (printer.*c.open)();
        EXPECT_EQ(output.out(), c.line);
        EXPECT_EQ(driver.function_names(), std::vector<std::string>{"uniOpenUsb"});
    }
    driver.reset(-1);
    CapturedOutput output;
    Printer printer;
    printer.openCom();
    EXPECT_EQ(output.out(), "Printer COM -1\n");
}

TEST_F(PrinterTest, OpenComDefaultsToCom1At19200AndSendsLikeUsb) {
    Printer printer;
    printer.openCom();
    printer.send("xy");
    printer.close();
    const auto calls = driver.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].function, "uniOpenCom");
    EXPECT_EQ(calls[0].com_name, "COM1");
    EXPECT_EQ(calls[0].baudrate, 19200);
    EXPECT_EQ(calls[1].count, 3);
    EXPECT_EQ(calls[1].bytes, "xy\0"s);
    EXPECT_EQ(calls[2].function, "uniClose");
    EXPECT_EQ(calls[2].handle, 7);
    EXPECT_GE(calls[2].time - calls[1].time, 100ms);
}

TEST_F(PrinterTest, OpenComPassesNameAndSpeed) {
    Printer printer;
    printer.openCom("/dev/ttyUSB0", 115200);
    const auto calls = driver.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].com_name, "/dev/ttyUSB0");
    EXPECT_EQ(calls[0].baudrate, 115200);
}

TEST_F(PrinterTest, SendAndCloseBeforeAnyOpenerFail) {
    Printer printer;
    // The refusal comes before the driver is reached: its record stays empty, so no call goes out
    // with a handle that was never obtained.
    EXPECT_THROW(printer.send("abc"), PrinterNotOpenError);
    EXPECT_THROW(printer.close(), PrinterNotOpenError);
    EXPECT_TRUE(driver.calls().empty());
}

TEST_F(PrinterTest, SendCycleWritesMaskedDiagnosticAndSucceedLine) {
    CapturedOutput output;
    Printer dev;
    const WifiCommandBlock block =
        compose_wifi_block({"192.168.1.100", "255.255.255.0", "192.168.1.1", "Net", "hunter2"});
    run_send_cycle(dev, block);
    // The console gets eight asterisks for the seven-character password, so the mask does not give
    // its length. The message is printed before the opener's line, and its last \n is added to the
    // block's own \r\n.
    EXPECT_EQ(output.out(),
              "发送给打印机的消息： WLAN SSID \"Net\"\r\nWLAN WPA \"********\"\r\n"
              "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n\n"
              "Printer husb:  7\n"
              "Send succeed\n");
    EXPECT_EQ(driver.function_names(),
              (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
    EXPECT_EQ(driver.calls()[1].bytes, block.text + '\0');
}

TEST_F(PrinterTest, SendCycleOutcomeFollowsTheWriteResult) {
    struct Case {
        std::int32_t open_result;
        std::int32_t write_result;
        bool sent;
    };
    // A nonzero write result counts as sent, even -1. The handle has no say: {-1, 5} is sent and
    // {7, 0} is not.
    for (const Case& c : {Case{7, 1, true}, Case{7, -1, true}, Case{-1, 5, true}, Case{7, 0, false},
                          Case{-1, 0, false}}) {
        driver.reset_with_write_result(c.open_result, c.write_result);
        CapturedOutput output;
        Printer dev;
        // finished is a system_clock time, since it is later shown as a time of day, so the bound
        // comes from the same clock.
        const auto before = std::chrono::system_clock::now();
        const SendOutcome outcome =
            run_click_send_cycle(dev, compose_wifi_block({"a", "b", "c", "d", "e"}));
        EXPECT_EQ(outcome.sent, c.sent) << c.write_result;
        EXPECT_EQ(output.out().find("Send succeed\n") != std::string::npos, c.sent);
        // Both outcomes make the same three calls: a write result of 0 does not skip the close.
        EXPECT_EQ(driver.function_names(),
                  (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
        EXPECT_GE(outcome.finished, before);
        // The maker's library has no words of its own: the result speaks.
        EXPECT_EQ(english(outcome.reason),
                  c.sent
                      ? ""
                      : "the printer did not take the settings (is it connected and switched on?)");
        EXPECT_EQ(output.err(), "");
    }
}

TEST(SendOutcomeTest, StatusTextSaysWhatHappened) {
    EXPECT_EQ(status_text(SendOutcome::not_sent("the printer is out of paper")),
              "Not sent: the printer is out of paper");
    std::tm noon{};
    noon.tm_year = 126;
    noon.tm_mon = 11;
    noon.tm_mday = 14;
    // Only the time of day, 09:05:07, reaches the texts below; the single digits check the zero
    // padding.
    noon.tm_hour = 9;
    noon.tm_min = 5;
    noon.tm_sec = 7;
    // A negative value leaves it to mktime to work out whether daylight saving time applies, so
    // the hour stays 9.
    noon.tm_isdst = -1;
    // Replaces the outcome's own time to make the text predictable. mktime takes a non-const tm
    // and may write to it, hence the capture by reference.
    const auto at_noon = [&noon](SendOutcome outcome) {
        outcome.finished = std::chrono::system_clock::from_time_t(std::mktime(&noon));
        return outcome;
    };
    const std::string unknown = "the port cannot tell whether a printer took the settings.";
    const std::string no_device =
        "No device shows on /dev/ttyS0 (its DSR, CTS and DCD lines are off): check the cable and "
        "that the printer is switched on.";
    struct Case {
        SendOutcome outcome;
        const char* address;
        std::string text;
    };
    // The address, when not empty, goes in brackets after the time; the device note, when not
    // empty, comes last, after a space.
    for (const Case& c : {
             Case{at_noon(SendOutcome::delivered()), "", "Sent to the printer at 09:05:07."},
             Case{at_noon(SendOutcome::delivered()), "192.168.1.100",
                  "Sent to the printer at 09:05:07 (192.168.1.100)."},
             // A serial port knows only that the bytes left it.
             Case{at_noon(SendOutcome::sent_through_port("ttyS0", "")), "192.168.1.100",
                  "Sent out through the serial port ttyS0 at 09:05:07 (192.168.1.100); " + unknown},
             Case{at_noon(SendOutcome::sent_through_port("COM3", "")), "",
                  "Sent out through the serial port COM3 at 09:05:07; " + unknown},
             Case{at_noon(SendOutcome::sent_through_port("ttyS0", no_device)), "192.168.1.100",
                  "Sent out through the serial port ttyS0 at 09:05:07 (192.168.1.100); " + unknown +
                      " " + no_device},
         }) {
        EXPECT_EQ(status_text(c.outcome, c.address), c.text);
        EXPECT_EQ(result_text(c.outcome, c.address), c.text);
    }
}

// A send to a serial port says what is known: the bytes went out through the port.
TEST_F(PrinterTest, ASendThroughASerialPortNamesThePort) {
    CapturedOutput output;
    Printer dev;
    const SendOutcome outcome = run_click_send_cycle(
        dev, compose_wifi_block({"a", "b", "c", "d", "e"}), PrinterChoice::serial("ttyS0", 19200));
    EXPECT_TRUE(outcome.sent);
    EXPECT_EQ(outcome.serial_port, "ttyS0");
    // The maker's library notes nothing.
    EXPECT_EQ(outcome.note, "");
    EXPECT_EQ(driver.function_names(),
              (std::vector<std::string>{"uniOpenCom", "uniWrite", "uniClose"}));
}

TEST(DriverLibraryTest, MissingFileNamesThePathAndReason) {
    const auto path = std::filesystem::temp_directory_path() / "no-such-folder" / "Tavrolink.dll";
    try {
        DriverLibrary library(path);
        FAIL() << "loaded a library that does not exist";
    } catch (const DriverLibraryError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find(path.string()), std::string::npos) << text;
        EXPECT_GT(text.size(), path.string().size() + 30) << "no reason given: " << text;
    }
}

TEST(DriverLibraryTest, MissingFunctionFailsOnlyWhenCalled) {
    // Loading succeeds although uniOpenCom is absent, and uniOpenUsb still works: a function is
    // missed at its call, not at construction.
    const DriverLibrary library(shared_library::executable_directory() / PARTIAL_DRIVER_FILE);
    EXPECT_EQ(library.uniOpenUsb(), 7);
    try {
        library.uniOpenCom("COM1", 19200);
        FAIL() << "called a function the library lacks";
    } catch (const DriverLibraryError& error) {
        // The message lists the names tried: the plain one, then two stdcall forms of 32-bit
        // Windows, where @8 is the size of the arguments in bytes, a 4-byte pointer and a 4-byte
        // integer.
        EXPECT_NE(std::string(error.what())
                      .find(" has no function uniOpenCom (looked for uniOpenCom, "
                            "_uniOpenCom@8, uniOpenCom@8)"),
                  std::string::npos)
            << error.what();
    }
    // The maker's library says nothing of its own.
    EXPECT_EQ(library.uniLastError(), std::nullopt);
}

}  // namespace
