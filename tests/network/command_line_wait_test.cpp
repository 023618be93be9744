// The command line's --wait inside the test network (test_network.py), beside the
// recording library that can open a named printer: printers that join once they have
// taken their settings, never answer, or something that answers before the send.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "captured_output.hpp"
#include "fake_driver.hpp"
#include "run_command_line.hpp"
#include "stand_in_printers.hpp"
#include "test_network.hpp"

namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

// Each printer whose address is given joins the network once the library has closed
// its connection, as a printer that took its settings; the others never answer.
class PrintersThatJoin {
  public:
    PrintersThatJoin(const FakeDriver& driver, std::vector<std::string> addresses)
        : thread([this, &driver, addresses = std::move(addresses)] {
              std::size_t joined = 0;
              while (!stop && joined < addresses.size()) {
                  const auto names = driver.function_names();
                  const auto closes = std::count(names.begin(), names.end(), "uniClose");
                  if (static_cast<std::size_t>(closes) > joined) {
                      if (!addresses[joined].empty()) {
                          test_network::join(addresses[joined]);
                      }
                      ++joined;
                  } else {
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  }
              }
          }) {}
    ~PrintersThatJoin() {
        stop = true;
        thread.join();
    }
    PrintersThatJoin(const PrintersThatJoin&) = delete;
    PrintersThatJoin& operator=(const PrintersThatJoin&) = delete;

  private:
    std::atomic<bool> stop{false};
    std::thread thread;
};

class CommandLineWait : public testing::Test {
  protected:
    void SetUp() override {
        if (!test_network::available()) {
            GTEST_SKIP() << "only inside tests/network/test_network.py";
        }
        driver.reset();
    }
    void TearDown() override {
        std::cin.rdbuf(console_in);
        for (const char* address : {"192.168.1.100", "192.168.1.101", "192.168.1.102"}) {
            test_network::leave(address);
        }
    }

    int run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--ssid", "Shop", "--password-stdin"});
        stdin_text.str("secret99\n");
        std::cin.clear();
        std::cin.rdbuf(stdin_text.rdbuf());
        return run_command_line(arguments);
    }

    // The seconds of "<printer>: <address> answers on the network (N s after the send).",
    // or -1 when there is no such line.
    int answered_after(const std::string& printer, const std::string& address) const {
        std::smatch match;
        const std::string out = output.out();
        const std::regex line("(^|\n)" + printer + ": " +
                              std::regex_replace(address, std::regex("\\."), "\\.") +
                              " answers on the network \\(([0-9]+) s after the send\\)\\.\n");
        return std::regex_search(out, match, line) ? std::stoi(match[2]) : -1;
    }

    FakeDriver driver;
    CapturedOutput output;
    std::istringstream stdin_text;
    std::streambuf* const console_in = std::cin.rdbuf();
};

TEST_F(CommandLineWait, APrinterThatJoinsAnswersAndTheRunExits0) {
    {
        const PrintersThatJoin printers(driver, {"192.168.1.100"});
        EXPECT_EQ(run({"--wait", "60"}), exit_all_sent) << output.err();
    }
    EXPECT_GE(answered_after("USB", "192.168.1.100"), 0) << output.out();
    EXPECT_GE(test_network::connections("192.168.1.100"), 1);
    EXPECT_EQ(output.err(), "");
}

TEST_F(CommandLineWait, APrinterThatNeverAnswersExits3OnceTheWaitIsOver) {
    const auto start = steady_clock::now();
    EXPECT_EQ(run({"--wait", "2"}), exit_not_answered);
    EXPECT_GE(steady_clock::now() - start, seconds(2));
    EXPECT_NE(output.out().find("\nUSB: 192.168.1.100 did not answer within 2 s: check the network "
                                "name and passphrase; some printers join only after they are "
                                "switched off and on.\n"),
              std::string::npos)
        << output.out();
}

// An address that is not an IPv4 address, sent with --force: nothing to look at, so no
// answer is claimed and the run ends with 3.
TEST_F(CommandLineWait, AnAddressThatIsNotAnIpv4AddressIsNeverSaidToAnswer) {
    EXPECT_EQ(run({"--ip", "printer.local", "--force", "--wait", "30"}), exit_not_answered)
        << output.err();
    EXPECT_NE(output.out().find("\nUSB: 'printer.local' is not an IPv4 address, so whether the "
                                "printer joins cannot be seen\n"),
              std::string::npos)
        << output.out();
    EXPECT_EQ(output.out().find("answers on the network"), std::string::npos) << output.out();
}

// This computer has no address in the printer's network, and no route leads there: the
// first look fails at once, and the line says why the printer cannot be seen instead of
// blaming the passphrase; the exit status is 3, as for any printer not seen.
TEST_F(CommandLineWait, OffTheNetworkWithNoRouteItSaysSoInsteadOfBlamingThePassphrase) {
    EXPECT_EQ(run({"--ip", "10.20.0.5", "--gateway", "10.20.0.1", "--wait", "30"}),
              exit_not_answered)
        << output.err();
    EXPECT_NE(output.out().find("\nUSB: This computer is not on 10.20.0.0/24 and cannot see "
                                "whether the printer joins: no route leads there.\n"),
              std::string::npos)
        << output.out();
    EXPECT_EQ(output.out().find("passphrase"), std::string::npos) << output.out();
    EXPECT_EQ(output.err(), "");
}

// The same computer with a default route (test_network.py --gateway 192.168.1.1): the
// command line looks by that route, where a printer may answer; one that does not is
// said to be out of this computer's sight, in the window's words.
class CommandLineWaitByRoute : public CommandLineWait {
  protected:
    void TearDown() override {
        CommandLineWait::TearDown();
        test_network::leave("10.20.0.6");
    }
};

TEST_F(CommandLineWaitByRoute, APrinterOnAnotherNetworkThatIsNotSeenIsSaidToBeOutOfSight) {
    const auto start = steady_clock::now();
    EXPECT_EQ(run({"--ip", "10.20.0.5", "--gateway", "10.20.0.1", "--wait", "2"}),
              exit_not_answered)
        << output.err();
    EXPECT_GE(steady_clock::now() - start, seconds(2));
    EXPECT_NE(output.out().find("\nUSB: This computer is not on 10.20.0.0/24 and cannot see "
                                "whether the printer joins.\n"),
              std::string::npos)
        << output.out();
    EXPECT_EQ(output.out().find("passphrase"), std::string::npos) << output.out();
}

TEST_F(CommandLineWaitByRoute, APrinterOnAnotherNetworkThatAnswersByTheRouteIsSeen) {
    {
        const PrintersThatJoin printers(driver, {"10.20.0.6"});
        EXPECT_EQ(run({"--ip", "10.20.0.6", "--gateway", "10.20.0.1", "--wait", "60"}),
                  exit_all_sent)
            << output.err();
    }
    EXPECT_GE(answered_after("USB", "10.20.0.6"), 0) << output.out();
    EXPECT_GE(test_network::connections("10.20.0.6"), 1);
}

TEST_F(CommandLineWait, AFailedSendExits1AndIsNotWatched) {
    driver.reset_with_write_result(7, 0);
    EXPECT_EQ(run({"--wait", "2"}), exit_not_sent);
    EXPECT_NE(output.out().find("USB: Not sent (192.168.1.100)"), std::string::npos);
    EXPECT_EQ(output.out().find("answer"), std::string::npos) << output.out();
}

TEST_F(CommandLineWait, SomethingAnsweringAlreadyStopsTheRunUnlessForced) {
    test_network::refuse("192.168.1.100");
    EXPECT_EQ(run({"--wait", "2"}), exit_usage);
    EXPECT_EQ(output.err(),
              "wifi-setting-tool: Something already answers at 192.168.1.100 on this network; if "
              "it is not this printer, two devices will share one address.\n"
              "wifi-setting-tool: nothing was sent: correct the values, or give --force to send "
              "them as they are\n");
    EXPECT_TRUE(driver.calls().empty());

    EXPECT_EQ(run({"--wait", "2", "--force"}), exit_not_answered);
    EXPECT_NE(output.err().find("wifi-setting-tool: warning: Something already answers at "
                                "192.168.1.100"),
              std::string::npos);
    EXPECT_EQ(driver.function_names().size(), 3u);
    EXPECT_NE(output.out().find("\nUSB: Something already answered at 192.168.1.100 before the "
                                "send, so this computer cannot tell the printer from it and does "
                                "not watch for it.\n"),
              std::string::npos)
        << output.out();
}

TEST_F(CommandLineWait, WithoutWaitNothingReachesTheNetwork) {
    test_network::join("192.168.1.100");
    EXPECT_EQ(run({}), exit_all_sent);
    EXPECT_EQ(test_network::connections("192.168.1.100"), 0);
}

TEST_F(CommandLineWait, SeveralPrintersAreWatchedSideBySideForOneWait) {
    // lp0 and lp2 never answer; lp1 joins once set up. The nodes are names only, let
    // through by the test hook: the recording library opens nothing.
    const StandInPrinters stand_ins("/dev/usb/lp0:/dev/usb/lp1:/dev/usb/lp2");
    const auto start = steady_clock::now();
    {
        const PrintersThatJoin printers(driver, {"", "192.168.1.101"});
        EXPECT_EQ(run({"--wait", "3", "--ip", "192.168.1.100", "--consecutive", "--device",
                       "/dev/usb/lp0", "--device", "/dev/usb/lp1", "--device", "/dev/usb/lp2"}),
                  exit_not_answered)
            << output.err();
    }
    EXPECT_GE(steady_clock::now() - start, seconds(3));
    const std::string out = output.out();
    EXPECT_NE(out.find("\n/dev/usb/lp0: 192.168.1.100 did not answer within 3 s"),
              std::string::npos)
        << out;
    // Watched one after the other, lp1 would have waited for lp0's three seconds.
    const int lp1 = answered_after("/dev/usb/lp1", "192.168.1.101");
    EXPECT_GE(lp1, 0) << out;
    EXPECT_LT(lp1, 3) << out;
    EXPECT_NE(out.find("\n/dev/usb/lp2: 192.168.1.102 did not answer within 3 s"),
              std::string::npos)
        << out;
}

// The record's network field for each printer, in the order the lines were written,
// keyed by the device field; the record is read back line by line (no field here is
// quoted).
std::vector<std::pair<std::string, std::string>> recorded_outcomes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    std::vector<std::pair<std::string, std::string>> outcomes;
    std::size_t start = text.find("\r\n") + 2;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, ',');) {
            fields.push_back(field);
        }
        EXPECT_EQ(fields.size(), 11u) << line;
        if (fields.size() == 11u) {
            outcomes.emplace_back(fields[1] + " " + fields[4], fields[10]);
        }
    }
    return outcomes;
}

TEST_F(CommandLineWait, TheRecordSaysWhichPrinterAnsweredOnceItsWatchEnded) {
    const std::string path = testing::TempDir() + "command_line_wait_record-" +
                             std::to_string(std::random_device{}()) + ".csv";
    {
        const StandInPrinters stand_ins("/dev/usb/lp0:/dev/usb/lp1:/dev/usb/lp2");
        const PrintersThatJoin printers(driver, {"", "192.168.1.101"});
        EXPECT_EQ(run({"--wait", "3", "--ip", "192.168.1.100", "--consecutive", "--device",
                       "/dev/usb/lp0", "--device", "/dev/usb/lp1", "--device", "/dev/usb/lp2",
                       "--record", path}),
                  exit_not_answered)
            << output.err();
    }
    const int lp1 = answered_after("/dev/usb/lp1", "192.168.1.101");
    ASSERT_GE(lp1, 0) << output.out();
    // The printer that answered is written first: its line comes when its watch ends.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/dev/usb/lp1 192.168.1.101", "answered " + std::to_string(lp1)},
        {"/dev/usb/lp0 192.168.1.100", "no answer"},
        {"/dev/usb/lp2 192.168.1.102", "no answer"},
    };
    const auto outcomes = recorded_outcomes(path);
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_EQ(outcomes[0], expected[0]);
    // The two that gave up end in the same moment, in either order.
    EXPECT_TRUE(std::is_permutation(outcomes.begin() + 1, outcomes.end(), expected.begin() + 1));

    // Something answering already, sent with --force, and an address that is not an
    // IPv4 address: neither is watched, and the record says why.
    test_network::refuse("192.168.1.100");
    EXPECT_EQ(run({"--wait", "2", "--force", "--record", path}), exit_not_answered);
    EXPECT_EQ(run({"--ip", "printer.local", "--force", "--wait", "30", "--record", path}),
              exit_not_answered);
    const auto later = recorded_outcomes(path);
    ASSERT_EQ(later.size(), 5u);
    EXPECT_EQ(later[3], std::make_pair(std::string(" 192.168.1.100"),
                                       std::string("not watched: something answered at the "
                                                   "address before the send")));
    EXPECT_EQ(later[4],
              std::make_pair(std::string(" printer.local"),
                             std::string("not watched: the address is not an IPv4 address")));
    std::remove(path.c_str());
}

}  // namespace
