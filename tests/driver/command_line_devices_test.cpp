// The command line with our real library beside it and pseudo-terminals standing in
// for USB printers (through the test hook): each gets the whole block with its own
// address, one after the other, in the order given; a --device that names no printer
// stops the run before anything is sent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "captured_output.hpp"
#include "kernel_objects.hpp"
#include "run_command_line.hpp"
#include "stand_in_printers.hpp"

namespace {

TEST(CommandLineDevicesTest, EachDeviceGetsItsOwnAddressInTurn) {
    PseudoTerminal first;
    PseudoTerminal second;
    const auto block = [](const std::string& ip) {
        return std::string("WLAN SSID \"Kitchen\"\r\nWLAN WPA \"secret99\"\r\n") + "WLAN IP \"" +
               ip + "\",\"255.255.255.0\",\"10.0.0.1\"\r\n" + '\0';
    };
    const StandInPrinters stand_ins(first.slave_path() + ":" + second.slave_path());
    auto to_first = first.read_meanwhile(block("10.0.0.7").size());
    auto to_second = second.read_meanwhile(block("10.0.0.8").size());

    std::istringstream input("secret99\n");
    std::streambuf* const console_in = std::cin.rdbuf(input.rdbuf());
    CapturedOutput output;
    const int status = run_command_line(
        {"--ssid", "Kitchen", "--password-stdin", "--ip", "10.0.0.7", "--consecutive", "--gateway",
         "10.0.0.1", "--device", first.slave_path(), "--device", second.slave_path()});
    std::cin.rdbuf(console_in);

    EXPECT_EQ(status, 0) << output.err();
    EXPECT_EQ(to_first.get(), block("10.0.0.7"));
    EXPECT_EQ(to_second.get(), block("10.0.0.8"));
    const std::string out = output.out();
    const auto first_line = out.find(first.slave_path() + ": Sent to the printer at ");
    const auto second_line = out.find(second.slave_path() + ": Sent to the printer at ");
    EXPECT_NE(out.find(" (10.0.0.7).\n", first_line), std::string::npos) << out;
    EXPECT_NE(out.find(" (10.0.0.8).\n", second_line), std::string::npos) << out;
    ASSERT_NE(first_line, std::string::npos) << out;
    ASSERT_NE(second_line, std::string::npos) << out;
    EXPECT_LT(first_line, second_line);
    // One handle each, from the library's own numbering, which goes on counting for
    // as long as the process runs (a repeated test gets later ones).
    std::vector<int> handles;
    const std::regex handle_line("Printer husb:  (-?[0-9]+)\n");
    for (auto line = std::sregex_iterator(out.begin(), out.end(), handle_line);
         line != std::sregex_iterator(); ++line) {
        handles.push_back(std::stoi((*line)[1]));
    }
    ASSERT_EQ(handles.size(), 2u) << out;
    EXPECT_GT(handles[0], 0) << out;
    EXPECT_EQ(handles[1], handles[0] + 1) << out;
}

// The printer chosen gets the block; the one beside it, which the plain USB opener
// would also find, gets nothing.
TEST(CommandLineDevicesTest, OnlyTheChosenDeviceGetsTheBlock) {
    PseudoTerminal chosen;
    PseudoTerminal other;
    // The first stand-in is what the plain opener finds.
    const StandInPrinters stand_ins(other.slave_path() + ":" + chosen.slave_path());
    const std::string block = std::string("WLAN SSID \"Bar\"\r\nWLAN WPA \"secret99\"\r\n") +
                              "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n" +
                              '\0';
    auto to_chosen = chosen.read_meanwhile(block.size());

    std::istringstream input("secret99\n");
    std::streambuf* const console_in = std::cin.rdbuf(input.rdbuf());
    CapturedOutput output;
    const int status =
        run_command_line({"--ssid", "Bar", "--password-stdin", "--device", chosen.slave_path()});
    std::cin.rdbuf(console_in);

    EXPECT_EQ(status, 0) << output.err();
    EXPECT_EQ(to_chosen.get(), block);
    EXPECT_EQ(other.read(1, std::chrono::milliseconds(300)), std::string());
}

// A printer that cannot be opened when its turn comes (here a stand-in that is
// missing, as a printer unplugged after the run began) fails alone.
TEST(CommandLineDevicesTest, AMissingDeviceFailsAloneWithTheDriversReason) {
    PseudoTerminal present;
    const StandInPrinters stand_ins("/nonexistent/lp9:" + present.slave_path());
    auto received = present.read_meanwhile(1);
    std::istringstream input("secret99\n");
    std::streambuf* const console_in = std::cin.rdbuf(input.rdbuf());
    CapturedOutput output;
    const int status = run_command_line({"--ssid", "Kitchen", "--password-stdin", "--device",
                                         "/nonexistent/lp9", "--ip", "192.168.1.100", "--device",
                                         present.slave_path(), "--ip", "192.168.1.101"});
    std::cin.rdbuf(console_in);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(received.get().substr(0, 1), "W");
    EXPECT_NE(output.out().find("/nonexistent/lp9: Not sent (192.168.1.100): cannot open "
                                "/nonexistent/lp9 for writing: No such file or directory\n"),
              std::string::npos)
        << output.out();
    EXPECT_NE(output.out().find(present.slave_path() + ": Sent to the printer at "),
              std::string::npos);
}

// Only a printer is written to: a --device that names anything else is refused before
// anything is sent, dry run or not, and the file is left as it was.
TEST(CommandLineDevicesTest, ADeviceThatIsNoPrinterIsRefusedBeforeAnythingIsSent) {
    TemporaryFolder folder;
    const std::string notes = folder.path() / "notes.txt";
    std::ofstream(notes) << "shopping list\n";
    const auto written_at = std::filesystem::last_write_time(notes);
    const std::string missing = folder.path() / "lp9";
    PseudoTerminal printer;
    const StandInPrinters stand_ins(printer.slave_path());
    struct Case {
        std::vector<std::string> devices;
        std::string errors;
    };
    const Case cases[] = {
        {{notes}, "wifi-setting-tool: '" + notes + "' is a regular file, not a printer\n"},
        {{folder.path()},
         "wifi-setting-tool: '" + folder.path().string() + "' is a directory, not a printer\n"},
        {{"/dev/null"},
         "wifi-setting-tool: '/dev/null' is a character device that is not a printer\n"},
        {{missing}, "wifi-setting-tool: '" + missing + "' does not exist\n"},
        // One refused stops the row: the printer beside it gets nothing either.
        {{printer.slave_path(), notes, "/dev/zero"},
         "wifi-setting-tool: '" + notes +
             "' is a regular file, not a printer\n"
             "wifi-setting-tool: '/dev/zero' is a character device that is not a printer\n"},
    };
    for (const Case& c : cases) {
        for (const bool dry_run : {false, true}) {
            std::vector<std::string> arguments{"--ssid", "Shop", "--password-stdin",
                                               "--consecutive"};
            for (const std::string& device : c.devices) {
                arguments.insert(arguments.end(), {"--device", device});
            }
            if (dry_run) {
                arguments.push_back("--dry-run");
            }
            std::istringstream input("secret99\n");
            std::streambuf* const console_in = std::cin.rdbuf(input.rdbuf());
            CapturedOutput output;
            EXPECT_EQ(run_command_line(arguments), 2);
            std::cin.rdbuf(console_in);
            EXPECT_EQ(output.err(), c.errors);
            // No plan, no block, no open.
            EXPECT_EQ(output.out(), "");
        }
    }
    EXPECT_EQ(printer.read(1, std::chrono::milliseconds(100)), "");
    std::ifstream in(notes);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "shopping list\n");
    EXPECT_EQ(std::filesystem::last_write_time(notes), written_at);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
