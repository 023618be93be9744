// The command line's whole run in this process, beside the recording library: what
// reaches the library, what is printed, and the exit status.
#include "run_command_line.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "captured_output.hpp"
#include "fake_driver.hpp"
#include "printing/thread_work.hpp"
#include "stand_in_printers.hpp"

namespace {

// What the library must be given for the name Shop, the passphrase secret99 and the default
// addresses. The lines are 18, 21 and 55 bytes long with their CR LF, 94 together. The closing
// zero byte is not included; tests that compare the whole write add it.
const std::string shop_block =
    "WLAN SSID \"Shop\"\r\nWLAN WPA \"secret99\"\r\n"
    "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n";

// Calls run_command_line in this process with standard input replaced and both outputs captured.
// Tests read the exit status from run(), the library calls from driver and the printed text from
// output, or from a capture of their own when they need one run's text alone.
class RunCommandLineTest : public testing::Test {
  protected:
    void SetUp() override { driver.reset(); }
    // std::cin outlives the fixture, so it must be given back its own buffer before stdin_text is
    // destroyed; otherwise it would point into freed memory.
    void TearDown() override { std::cin.rdbuf(console_in); }

    // Runs with `input` on standard input.
    int run(const std::vector<std::string>& arguments, const std::string& input = "") {
        // Replaces the whole text and starts again at its beginning, so nothing unread is left
        // over from an earlier run in the same test.
        stdin_text.str(input);
        // An earlier run may have read to the end of its input. With that state still set, the
        // next read would fail at once.
        std::cin.clear();
        std::cin.rdbuf(stdin_text.rdbuf());
        return run_command_line(arguments);
    }

    FakeDriver driver;
    // Captures from the fixture's construction on and gathers the text of all runs in a test. A
    // test that declares another capture inside reads from that one what is printed after it.
    CapturedOutput output;
    std::istringstream stdin_text;
    // Taken while the fixture is built, before run() can put another buffer in place, so TearDown
    // has the original to restore.
    std::streambuf* const console_in = std::cin.rdbuf();
};

// Only the first line counts, and its ending is not part of it: LF, CR LF, no line end at all and
// a further line after it must all give the same write.
TEST_F(RunCommandLineTest, PassphraseFromStandardInputReachesThePrinter) {
    for (const char* input : {"secret99\n", "secret99\r\n", "secret99", "secret99\nmore\n"}) {
        // Clears the calls of the round before, so that index 1 below is this round's write.
        driver.reset();
        EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin"}, input), 0);
        // Ends the test on a wrong sequence, since the next check indexes the calls and would
        // otherwise read past their end.
        ASSERT_EQ(driver.function_names(),
                  (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
        // The zero is added as a character. The literal "\0" would add nothing, because it ends at
        // its first zero byte.
        EXPECT_EQ(driver.calls()[1].bytes, shop_block + '\0');
    }
    // Holds the output of all four runs, so the search for the passphrase below covers each of
    // them.
    const std::string out = output.out();
    EXPECT_NE(out.find("WLAN WPA \"********\""), std::string::npos);
    // The text wanted stops after "at ", because what follows differs from run to run.
    EXPECT_NE(out.find("Printer husb:  7\nSend succeed\nUSB: Sent to the printer at "),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("secret99"), std::string::npos);
    EXPECT_EQ(output.err(), "");
}

TEST_F(RunCommandLineTest, PassphraseFromAFileIsItsFirstLine) {
    const auto file = std::filesystem::temp_directory_path() / "wifi-cli-test-passphrase";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the run opens it. Binary mode keeps Windows from writing CR CR LF in place of CR LF.
    std::ofstream(file, std::ios::binary) << "secret99\r\nsecond line\r\n";
    EXPECT_EQ(run({"--ssid", "Shop", "--password-file", file.string()}), 0);
    // Removed before the ASSERT below, which would leave the test early and the file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(driver.calls().size(), 3u);
    EXPECT_EQ(driver.calls()[1].bytes, shop_block + '\0');
}

// A user's folder named in Chinese: on Windows the argument comes in UTF-16 and must be
// opened as such, not through the ANSI code page, which holds no UTF-8.
TEST_F(RunCommandLineTest, PassphraseFileInAFolderNamedInChineseIsRead) {
    // The u8 literal makes the path from UTF-8 whatever the system's code page is.
    const auto folder = std::filesystem::temp_directory_path() / std::filesystem::path(u8"王伟");
    std::filesystem::create_directories(folder);
    const auto file = folder / "wifi.txt";
    std::ofstream(file, std::ios::binary) << "secret99\r\n";
    const std::u8string name = file.u8string();
    // u8string() gives char8_t, so the bytes are copied unchanged into the plain string that an
    // argument is. string() would go through the code page on Windows.
    EXPECT_EQ(run({"--ssid", "Shop", "--password-file", std::string(name.begin(), name.end())}), 0)
        << output.err();
    std::filesystem::remove_all(folder);
    ASSERT_EQ(driver.calls().size(), 3u);
    EXPECT_EQ(driver.calls()[1].bytes, shop_block + '\0');
}

TEST_F(RunCommandLineTest, AWriteNotDoneExitsWith1) {
    // With these values the write counts as not done, although opening succeeded.
    driver.reset_with_write_result(7, 0);
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin"}, "secret99\n"), 1);
    EXPECT_NE(output.out().find("USB: Not sent (192.168.1.100): the printer did not take the "
                                "settings (is it connected and switched on?)\n"),
              std::string::npos)
        << output.out();
    // back() on an empty list is undefined, so the test has to stop here if no call was recorded.
    ASSERT_FALSE(driver.function_names().empty());
    // The connection is closed after a failed write as well; leaving early would keep the port
    // open.
    EXPECT_EQ(driver.function_names().back(), "uniClose");
}

// Covers input that is refused with or without --force. The exit status is 2, as for a usage
// error, while 1 is kept for a printer that did not get its settings.
TEST_F(RunCommandLineTest, BadInputSendsNothingAndExitsWith2) {
    // error is the beginning of what standard error must hold, not all of it, so a message may go
    // on after it.
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string error;
    };
    // A CR within the passphrase is refused, whereas one just before the LF is dropped as part of
    // the line end. E9 and FC are single Latin-1 letters and no complete UTF-8 sequence; C2 85 is
    // valid UTF-8 but a control character. Two empty values give two lines, --ip before --ssid.
    for (const Case& c : {
             // An empty first line and no input at all are the same mistake and get the same
             // message.
             Case{{"--ssid", "Shop", "--password-stdin"},
                  "\n",
                  "wifi-setting-tool: the passphrase is empty\n"},
             Case{{"--ssid", "Shop", "--password-stdin"},
                  "",
                  "wifi-setting-tool: the passphrase is empty\n"},
             Case{{"--ssid", "Shop", "--password-stdin"},
                  "pass\rword\n",
                  "wifi-setting-tool: the passphrase holds a line break or another control "
                  "character\n"},
             Case{{"--ssid", "", "--ip", "", "--password-stdin"},
                  "secret99\n",
                  "wifi-setting-tool: --ip is empty\nwifi-setting-tool: --ssid is empty\n"},
             Case{{"--ssid", "Shop", "--password-file", "/nonexistent/psk"},
                  "",
                  "wifi-setting-tool: cannot read the passphrase from '/nonexistent/psk': No such "
                  "file or directory\n"},
             Case{{"--ssid", "Shop", "--password", "secret99"},
                  "",
                  "wifi-setting-tool: the passphrase is never taken from the command line"},
             // Typed or saved in Latin-1: no access point has that name, whatever --force
             // says.
             Case{{"--ssid", "Caf\xE9", "--password-stdin"},
                  "secret99\n",
                  "wifi-setting-tool: --ssid is not valid UTF-8: was it typed in another "
                  "encoding?\n"},
             Case{{"--ssid", "Caf\xE9", "--password-stdin", "--force"},
                  "secret99\n",
                  "wifi-setting-tool: --ssid is not valid UTF-8: was it typed in another "
                  "encoding?\n"},
             Case{{"--ssid", "Shop", "--password-stdin", "--force"},
                  "gr\xFCn-secret\n",
                  "wifi-setting-tool: the passphrase is not valid UTF-8: was it typed in another "
                  "encoding?\n"},
             // U+0085, "next line": a line break to some readers.
             Case{{"--ssid", "Shop\xC2\x85WLAN", "--password-stdin"},
                  "secret99\n",
                  "wifi-setting-tool: --ssid holds a line break or another control character\n"},
         }) {
        // Made anew for each case, so the message of one case cannot satisfy the next.
        CapturedOutput this_case;
        EXPECT_EQ(run(c.arguments, c.input), 2);
        // Position 0 means that the message comes first, with nothing printed ahead of it.
        EXPECT_EQ(this_case.err().rfind(c.error, 0), 0u) << this_case.err();
        // One line per error.
        EXPECT_EQ(this_case.out(), "");
    }
    // The driver is not reset in the loop, so this one check speaks for all the cases.
    EXPECT_TRUE(driver.calls().empty());
    EXPECT_EQ(output.err().find("secret99"), std::string::npos);
}

// An editor's byte-order mark is not part of the passphrase; a mark later in the line is.
TEST_F(RunCommandLineTest, AByteOrderMarkBeforeThePassphraseIsDropped) {
    const auto file = std::filesystem::temp_directory_path() / "wifi-cli-test-bom";
    // The first element names its pair type so that the list's type can be deduced; the others can
    // then use plain braces.
    for (const auto& [content, passphrase] :
         {std::pair<std::string, std::string>{"\xEF\xBB\xBFsecret99\r\n", "secret99"},
          {"\xEF\xBB\xBFsecret99", "secret99"},
          {"sec\xEF\xBB\xBFret99\n", "sec\xEF\xBB\xBFret99"}}) {
        driver.reset();
        // Opening the file for writing empties it, so a shorter content leaves no bytes of the one
        // before.
        std::ofstream(file, std::ios::binary) << content;
        // --force keeps the checks on how a passphrase looks from stopping the run; the test is
        // about the bytes that are sent.
        EXPECT_EQ(run({"--ssid", "Shop", "--password-file", file.string(), "--force"}), 0);
        ASSERT_EQ(driver.calls().size(), 3u);
        // The opening quotation mark is part of the search: a byte-order mark left in front would
        // stand between it and the passphrase, and nothing would be found.
        EXPECT_NE(driver.calls()[1].bytes.find("WLAN WPA \"" + passphrase + "\"\r\n"),
                  std::string::npos);
    }
    std::filesystem::remove(file);
}

// The same values are run twice: first they are reported as errors and nothing is sent, then
// --force turns the reports into warnings and the values go out unchanged.
TEST_F(RunCommandLineTest, ValuesThatLookWrongStopTheRunUnlessForced) {
    const std::vector<std::string> arguments = {
        "--ssid", "Shop", "--password-stdin", "--ip", "192.168.1.1000", "--gateway", "10.0.0.1"};
    EXPECT_EQ(run(arguments, "short\n"), 2);
    EXPECT_TRUE(driver.calls().empty());
    // Compared whole, which also fixes the order: the problems first, the advice about --force
    // once at the end.
    EXPECT_EQ(output.err(),
              "wifi-setting-tool: IP: '192.168.1.1000' is not an IPv4 address (four numbers from 0 "
              "to 255).\n"
              "wifi-setting-tool: Password: a WPA passphrase has 8 to 63 characters (or is a key "
              "of exactly 64 hexadecimal digits).\n"
              "wifi-setting-tool: nothing was sent: correct the values, or give --force to send "
              "them as they are\n");

    std::vector<std::string> forced = arguments;
    forced.push_back("--force");
    // The fixture's capture already holds the errors of the first run, so the forced run needs its
    // own.
    CapturedOutput this_run;
    EXPECT_EQ(run(forced, "short\n"), 0);
    EXPECT_EQ(driver.function_names(),
              (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
    EXPECT_NE(
        driver.calls()[1].bytes.find("WLAN IP \"192.168.1.1000\",\"255.255.255.0\",\"10.0.0.1\""),
        std::string::npos);
    EXPECT_EQ(this_run.err().rfind("wifi-setting-tool: warning: IP: '192.168.1.1000'", 0), 0u)
        << this_run.err();
    // The closing advice must be gone, since this time something was sent.
    EXPECT_EQ(this_run.err().find("nothing was sent"), std::string::npos) << this_run.err();
}

// A blank at either end of the name or the passphrase stops the run, saying where it is;
// with --force the bytes are sent exactly as given.
TEST_F(RunCommandLineTest, ABlankAtTheEndOfTheNameOrPassphraseStopsTheRunUnlessForced) {
    const std::vector<std::string> arguments = {"--ssid", "Shop ", "--password-stdin"};
    // The passphrase has nine characters with its blank, so its length is in order and the blank
    // is the one thing reported.
    EXPECT_EQ(run(arguments, " secret99\n"), 2);
    EXPECT_TRUE(driver.calls().empty());
    // The name is quoted so that its blank can be seen; the passphrase is described without being
    // shown.
    EXPECT_EQ(output.err(),
              "wifi-setting-tool: SSID: 'Shop ' ends with a blank, which becomes part of the "
              "network name.\n"
              "wifi-setting-tool: Password: the passphrase starts with a blank, which becomes "
              "part of it.\n"
              "wifi-setting-tool: nothing was sent: correct the values, or give --force to send "
              "them as they are\n");

    std::vector<std::string> forced = arguments;
    forced.push_back("--force");
    CapturedOutput this_run;
    EXPECT_EQ(run(forced, " secret99\n"), 0);
    ASSERT_EQ(driver.calls().size(), 3u);
    // The zero byte is added as a string of length one. Adding '\0' straight to a literal would be
    // pointer arithmetic and leave the text as it was.
    EXPECT_EQ(driver.calls()[1].bytes,
              "WLAN SSID \"Shop \"\r\nWLAN WPA \" secret99\"\r\n"
              "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n" +
                  std::string(1, '\0'));
    EXPECT_EQ(
        this_run.err().rfind("wifi-setting-tool: warning: SSID: 'Shop ' ends with a blank", 0), 0u)
        << this_run.err();
    // A warning about the passphrase must not show it either, even when the run goes on.
    EXPECT_EQ(this_run.err().find("secret99"), std::string::npos);
}

// --quiet: the result line of each printer alone on standard output, with the same exit
// status; errors stay on standard error.
TEST_F(RunCommandLineTest, QuietPrintsOnlyEachPrintersResultLine) {
    for (const char* quiet : {"-q", "--quiet"}) {
        // Adds the flag to every failure message in this round, since both spellings run the same
        // lines.
        SCOPED_TRACE(quiet);
        driver.reset();
        CapturedOutput sent;
        EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", quiet}, "secret99\n"), 0);
        EXPECT_EQ(driver.calls().size(), 3u);
        std::istringstream lines(sent.out());
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << sent.out();
        // Beginning and end are checked apart, because what stands between "at " and the address
        // changes with each run.
        EXPECT_EQ(line.rfind("USB: Sent to the printer at ", 0), 0u) << line;
        EXPECT_TRUE(line.ends_with(" (192.168.1.100).")) << line;
        // A second line must not exist: the result line is all that --quiet leaves on standard
        // output.
        EXPECT_FALSE(std::getline(lines, line)) << sent.out();
        EXPECT_EQ(sent.err(), "");

        driver.reset_with_write_result(7, 0);
        CapturedOutput not_sent;
        // The flag stands first here and last in the other runs, so its place must not matter.
        EXPECT_EQ(run({quiet, "--ssid", "Shop", "--password-stdin"}, "secret99\n"), 1);
        EXPECT_EQ(not_sent.out(),
                  "USB: Not sent (192.168.1.100): the printer did not take the settings (is it "
                  "connected and switched on?)\n");

        CapturedOutput refused;
        EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", quiet}, "short\n"), 2);
        EXPECT_EQ(refused.out(), "");
        EXPECT_NE(refused.err().find("wifi-setting-tool: Password: a WPA passphrase has 8 to 63"),
                  std::string::npos)
            << refused.err();

        CapturedOutput planned;
        // The write is still set to fail from above, yet the status is 0: a dry run does not reach
        // the library. The plan is kept and the block and its size are left out.
        EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--dry-run", quiet}, "secret99\n"), 0);
        EXPECT_EQ(planned.out(), "USB gets 192.168.1.100\n");
    }
    // The next run without it shows the lines again.
    driver.reset();
    CapturedOutput loud;
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin"}, "secret99\n"), 0);
    EXPECT_NE(loud.out().find("Printer husb:  7\nSend succeed\nUSB: Sent to the printer at "),
              std::string::npos)
        << loud.out();
}

// A value the user never typed is named as the default, with the option that sets it.
TEST_F(RunCommandLineTest, ACheckOnADefaultSaysItIsTheDefaultAndWhichOptionSetsIt) {
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--ip", "10.0.0.5"}, "secret99\n"), 2);
    EXPECT_TRUE(driver.calls().empty());
    EXPECT_EQ(output.err(),
              "wifi-setting-tool: Gateway: '192.168.1.1' is not in the printer's network "
              "10.0.0.0/24. (192.168.1.1 is the default gateway; set another with --gateway.)\n"
              "wifi-setting-tool: nothing was sent: correct the values, or give --force to send "
              "them as they are\n");

    // Given, the same value is the user's own.
    CapturedOutput given;
    // Same value, same refusal, but now typed by the user: calling it a default would be wrong, so
    // the word must not appear at all.
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--ip", "10.0.0.5", "--gateway",
                   "192.168.1.1", "--netmask", "255.255.255.0"},
                  "secret99\n"),
              2);
    EXPECT_EQ(given.err().find("default"), std::string::npos) << given.err();

    // The default address, in a network of four addresses where it is the network's own.
    CapturedOutput defaults;
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--netmask", "255.255.255.252",
                   "--gateway", "192.168.1.101"},
                  "secret99\n"),
              2);
    EXPECT_NE(defaults.err().find(" (192.168.1.100 is the default IP address; set another with "
                                  "--ip.)\n"),
              std::string::npos)
        << defaults.err();
}

TEST_F(RunCommandLineTest, DryRunPrintsTheMaskedBlockAndItsSize) {
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--dry-run"}, "secret99\n"), 0);
    EXPECT_TRUE(driver.calls().empty());
    // The printed block hides the passphrase, but the size is that of the real one: 94 bytes and
    // the closing zero, 95 in all.
    EXPECT_EQ(output.out(),
              "USB gets 192.168.1.100\n"
              "WLAN SSID \"Shop\"\r\nWLAN WPA \"********\"\r\n"
              "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n" +
                  std::to_string(shop_block.size() + 1) +
                  " bytes would be written to USB, the closing zero byte included\n");
}

TEST_F(RunCommandLineTest, SerialPortIsOpenedWithItsSpeed) {
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--serial", "COM3", "--baud", "9600"},
                  "secret99\n"),
              0);
    // Keeps one copy of the record for the checks below.
    const auto calls = driver.calls();
    ASSERT_EQ(calls.size(), 3u);
    // A serial port goes through an opening function of its own; the write and the close after it
    // are counted above.
    EXPECT_EQ(calls[0].function, "uniOpenCom");
    EXPECT_EQ(calls[0].com_name, "COM3");
    // The speed reaches the library as a number and not as the text that was typed.
    EXPECT_EQ(calls[0].baudrate, 9600);
    EXPECT_NE(output.out().find("Printer COM 7\n"), std::string::npos);
    // What a serial port can tell: the bytes went out through it.
    EXPECT_NE(output.out().find("COM3 at 9600 bit/s: Sent out through the serial port COM3 at "),
              std::string::npos)
        << output.out();
}

TEST_F(RunCommandLineTest, DryRunPrintsWhichPrinterGetsWhichAddress) {
    // Names of printer nodes this machine does not have, let through by the test hook.
    const StandInPrinters stand_ins("/dev/usb/lp0:/dev/usb/lp1:/dev/usb/lp2");
    // Counts up by one for each device in the order given: 99, 100, 101. The step from 99 to 100
    // also changes the length of the address, which the sizes below depend on.
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--dry-run", "--consecutive", "--ip",
                   "192.168.1.99", "--device", "/dev/usb/lp0", "--device", "/dev/usb/lp1",
                   "--device", "/dev/usb/lp2"},
                  "secret99\n"),
              0);
    EXPECT_TRUE(driver.calls().empty());
    const std::string out = output.out();
    // The plan comes first, one line for each printer, and the blocks follow it.
    EXPECT_EQ(out.rfind("/dev/usb/lp0 gets 192.168.1.99\n"
                        "/dev/usb/lp1 gets 192.168.1.100\n"
                        "/dev/usb/lp2 gets 192.168.1.101\n"
                        "WLAN SSID \"Shop\"\r\n",
                        0),
              0u)
        << out;
    // Each printer's own block: one address, one byte more.
    EXPECT_NE(out.find("WLAN IP \"192.168.1.99\",\"255.255.255.0\",\"192.168.1.1\"\r\n94 bytes "
                       "would be written to /dev/usb/lp0, the closing zero byte included\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("WLAN IP \"192.168.1.101\",\"255.255.255.0\",\"192.168.1.1\"\r\n95 bytes "
                       "would be written to /dev/usb/lp2, the closing zero byte included\n"),
              std::string::npos)
        << out;
}

// No plan that gives two printers one address, whatever else is asked for.
TEST_F(RunCommandLineTest, OneAddressForTwoPrintersIsAUsageError) {
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{}, std::vector<std::string>{"--force"},
          std::vector<std::string>{"--dry-run"}}) {
        std::vector<std::string> arguments{"--ssid",      "Shop",         "--password-stdin",
                                           "--device",    "/dev/usb/lp0", "--device",
                                           "/dev/usb/lp1"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        // Hides the fixture's member of the same name, so each round sees its own text.
        CapturedOutput output;
        EXPECT_EQ(run(arguments, "secret99\n"), 2);
        EXPECT_EQ(output.err(),
                  "wifi-setting-tool: /dev/usb/lp0 and /dev/usb/lp1 would both get "
                  "'192.168.1.100': give --ip once for each printer, or --consecutive to count up "
                  "from it\n");
        EXPECT_EQ(output.out(), "");
    }
    CapturedOutput output;
    // Counting up from 253 gives 253, 254 and 255. The first two are usable; the third is the
    // broadcast address of a /24 network, so the whole plan is refused and not only its last
    // printer.
    EXPECT_EQ(
        run({"--ssid", "Shop", "--password-stdin", "--consecutive", "--ip", "192.168.1.253",
             "--device", "/dev/usb/lp0", "--device", "/dev/usb/lp1", "--device", "/dev/usb/lp2"},
            "secret99\n"),
        2);
    EXPECT_EQ(output.err(),
              "wifi-setting-tool: /dev/usb/lp2 would get 192.168.1.255, the broadcast address of "
              "the network 192.168.1.0/24\n");
    // Nothing was reset since the test began, so this covers all four runs.
    EXPECT_TRUE(driver.calls().empty());
}

TEST_F(RunCommandLineTest, EachProblemIsToldOnceForARowOfPrinters) {
    CapturedOutput output;
    // The passphrase is the same for both printers and is reported once. The first address is in
    // order, so the one IP line belongs to the second printer.
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--ip", "192.168.1.100", "--ip",
                   "192.168.1.300", "--device", "/dev/usb/lp0", "--device", "/dev/usb/lp1"},
                  "short\n"),
              2);
    // Here the passphrase is reported before the address, the other way round than for a single
    // printer.
    EXPECT_EQ(output.err(),
              "wifi-setting-tool: Password: a WPA passphrase has 8 to 63 characters (or is a key "
              "of exactly 64 hexadecimal digits).\n"
              "wifi-setting-tool: IP: '192.168.1.300' is not an IPv4 address (four numbers from 0 "
              "to 255).\n"
              "wifi-setting-tool: nothing was sent: correct the values, or give --force to send "
              "them as they are\n");
    EXPECT_TRUE(driver.calls().empty());
}

// A printer's short name as the window shows it is not a path: refused before anything
// is read or loaded, with what --device takes.
TEST_F(RunCommandLineTest, DeviceRefusesAShortNameWithThePathToGive) {
    // The second value is the name that the message looks for: "port 1-4" loses its leading word,
    // "lp7" stays as it is.
    for (const auto& [name, node] :
         {std::pair<std::string, std::string>{"lp7", "lp7"}, {"port 1-4", "1-4"}}) {
        CapturedOutput output;
        // --dry-run does not soften this: a plan for a printer that cannot be named is refused
        // too.
        EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--device", name, "--dry-run"},
                      "secret99\n"),
                  2);
        EXPECT_EQ(output.out(), "");
        EXPECT_NE(output.err().find("wifi-setting-tool: --device '" + name + "': no USB printer '" +
                                    node + "' is connected"),
                  std::string::npos)
            << output.err();
        EXPECT_NE(output.err().find("--device takes a printer's path as wifi-setting-tool --list "
                                    "shows it, such as /dev/usb/lp0\n"),
                  std::string::npos)
            << output.err();
    }
    EXPECT_TRUE(driver.calls().empty());
}

// The maker's library cannot open a particular node: each --device says so.
TEST_F(RunCommandLineTest, DeviceNeedsALibraryThatCanOpenOne) {
    // Lets the path through the check for connected printers, so that the run gets as far as
    // asking the library for the function.
    const StandInPrinters stand_ins("/dev/usb/lp1");
    // Status 1 and not 2: the command line was in order, but the printer did not get its settings.
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--device", "/dev/usb/lp1"}, "secret99\n"),
              1);
    // The run must not fall back on uniOpenUsb, which takes no particular node and could reach
    // another printer.
    EXPECT_TRUE(driver.calls().empty());
    EXPECT_NE(output.out().find("/dev/usb/lp1: Not sent (192.168.1.100): The driver library "),
              std::string::npos)
        << output.out();
    // The reason is told on standard error as well as in the printer's result line on standard
    // output.
    EXPECT_NE(output.err().find("wifi-setting-tool: The driver library "), std::string::npos);
    EXPECT_NE(output.err().find("has no function uniOpenUsbDevice"), std::string::npos);
}

// A driver library that does not return: the run gives up on the printer after
// --timeout, without waiting for the call; the cycle still goes on in the background,
// in its order, once the call returns.
TEST_F(RunCommandLineTest, ACycleOverItsTimeoutIsGivenUp) {
    // Keeps the library inside its write until the test lets it go, so the run can return only by
    // giving up.
    driver.hold_writes(true);
    // steady_clock does not jump when the system's time is set, so the measured span can be relied
    // on.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--timeout", "1"}, "secret99\n"), 1);
    // A lower bound alone: it shows that the limit was waited out, and a slow machine cannot make
    // it fail.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_NE(output.out().find(
                  "USB: Not sent (192.168.1.100): the driver library did not return within 1 s\n"),
              std::string::npos)
        << output.out();
    // Left inside the write, and counted as running, so the program ends without it.
    EXPECT_TRUE(thread_work_running());
    // The record shows the opening only, because a held write is not entered until it is let go.
    EXPECT_EQ(driver.function_names(), std::vector<std::string>{"uniOpenUsb"});

    driver.hold_writes(false);
    // The thread cannot be joined from here, so the test asks for its end again and again. The
    // limit of 60 seconds turns a thread that never ends into a failure instead of a test that
    // hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (thread_work_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(thread_work_running());
    // The abandoned cycle has finished its steps in order. Waiting for this also keeps its late
    // calls out of the next test's record.
    EXPECT_EQ(driver.function_names(),
              (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
}

// A close that does not return after a good write: the printer has the settings, and
// the line says so and what did not return, never "Not sent" after "Send succeed".
TEST_F(RunCommandLineTest, ACloseThatDoesNotReturnAfterAGoodWriteSaysThePrinterTookIt) {
    driver.hold_closes(true);
    const auto start = std::chrono::steady_clock::now();
    // A status of its own, 4: the settings were taken, so it is not 1, but the run did not end
    // cleanly, so it is not 0.
    EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--timeout", "1"}, "secret99\n"), 4);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    const std::string out = output.out();
    EXPECT_EQ(out.find("Not sent"), std::string::npos) << out;
    const auto succeed = out.find("Send succeed\n");
    const auto result = out.find("USB: Sent to the printer at ");
    // No ASSERT before the close is let go: the thread left in it would hold the
    // process's end.
    EXPECT_NE(succeed, std::string::npos) << out;
    EXPECT_NE(result, std::string::npos) << out;
    // The library's own line comes first, then the result for the printer.
    EXPECT_LT(succeed, result);
    // Searched from the result line on, so the sentence about the close must follow that line and
    // not stand somewhere before it.
    EXPECT_NE(out.find(" (192.168.1.100). The driver library did not return from closing the "
                       "connection within 1 s.\n",
                       result),
              std::string::npos)
        << out;
    EXPECT_TRUE(thread_work_running());
    // The write is recorded and the held close is not, which shows where the thread is standing.
    EXPECT_EQ(driver.function_names(), (std::vector<std::string>{"uniOpenUsb", "uniWrite"}));

    // Lets the thread finish before the fixture goes, again with a limit on how long it is waited
    // for.
    driver.hold_closes(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (thread_work_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(thread_work_running());
    EXPECT_EQ(driver.function_names(),
              (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
}

// A slow printer inside the limit is not a failure; with no limit the run waits as long
// as the driver takes.
TEST_F(RunCommandLineTest, ACycleInsideItsTimeoutIsSent) {
    // 60 seconds is far more than the delay below; 0 stands for no limit, and would fail here if
    // it were taken as a limit of no time at all.
    for (const char* timeout : {"60", "0"}) {
        driver.reset();
        driver.hold_writes(true);
        // run() keeps this thread busy until the write returns, so another thread has to let the
        // write go, after a second and a half.
        std::thread release([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            driver.hold_writes(false);
        });
        EXPECT_EQ(run({"--ssid", "Shop", "--password-stdin", "--timeout", timeout}, "secret99\n"),
                  0);
        // Must be reached on every path, since destroying a thread that is not joined ends the
        // program; the check above therefore does not leave the test when it fails.
        release.join();
        EXPECT_EQ(driver.function_names(),
                  (std::vector<std::string>{"uniOpenUsb", "uniWrite", "uniClose"}));
        // A cycle that ended inside its limit leaves no thread counted as running, so there is
        // nothing to wait for here.
        EXPECT_FALSE(thread_work_running());
    }
}

}  // namespace
