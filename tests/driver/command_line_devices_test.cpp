// The command line with our real library beside it and two pseudo-terminals standing
// in for two USB printers: each gets the whole block with its own address, one after
// the other, in the order given.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "captured_output.hpp"
#include "kernel_objects.hpp"
#include "run_command_line.hpp"

namespace {

TEST(CommandLineDevicesTest, EachDeviceGetsItsOwnAddressInTurn) {
    PseudoTerminal first;
    PseudoTerminal second;
    const auto block = [](const std::string& ip) {
        return std::string("WLAN SSID \"Kitchen\"\r\nWLAN WPA \"secret99\"\r\n") + "WLAN IP \"" +
               ip + "\",\"255.255.255.0\",\"10.0.0.1\"\r\n" + '\0';
    };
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
    // One handle each, from the library's own numbering.
    EXPECT_NE(out.find("Printer husb:  1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Printer husb:  2\n"), std::string::npos) << out;
}

// The printer chosen gets the block; the one beside it, which the plain USB opener
// would also find, gets nothing.
TEST(CommandLineDevicesTest, OnlyTheChosenDeviceGetsTheBlock) {
    PseudoTerminal chosen;
    PseudoTerminal other;
    setenv("TAVROLINK_USB_DEVICE", other.slave_path().c_str(), 1);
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
    unsetenv("TAVROLINK_USB_DEVICE");

    EXPECT_EQ(status, 0) << output.err();
    EXPECT_EQ(to_chosen.get(), block);
    EXPECT_EQ(other.read(1, std::chrono::milliseconds(300)), std::string());
}

TEST(CommandLineDevicesTest, AMissingDeviceFailsAloneWithTheDriversReason) {
    PseudoTerminal present;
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

}  // namespace
