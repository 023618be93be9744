// The printer's network from the form's values, and whether this computer is on it.
#include "network/printer_network.hpp"

#include <gtest/gtest.h>

#include "form/ipv4.hpp"

namespace {

TEST(PrinterNetworkTest, TheFormsAddressAndNetmaskNameTheNetwork) {
    const auto network = printer_network("192.168.1.100", "255.255.255.0");
    ASSERT_TRUE(network);
    EXPECT_EQ(network->name(), "192.168.1.0/24");
    EXPECT_EQ(network->shown_address(), "192.168.1.100");
    EXPECT_EQ(printer_network("10.1.2.3", "255.0.0.0")->name(), "10.0.0.0/8");
    // A leading zero is read as decimal, as the block's other checks read it.
    EXPECT_EQ(printer_network("192.168.010.5", "255.255.255.0")->shown_address(), "192.168.10.5");
}

TEST(PrinterNetworkTest, NoNetworkWithoutAnAddressAndANetmask) {
    for (const auto& [ip, netmask] :
         std::vector<std::pair<std::string, std::string>>{{"printer", "255.255.255.0"},
                                                          {"192.168.1.100", "255.0.255.0"},
                                                          {"192.168.1.100", "0.0.0.0"},
                                                          {"192.168.1.100", ""},
                                                          {"", "255.255.255.0"}}) {
        EXPECT_FALSE(printer_network(ip, netmask)) << ip << " " << netmask;
    }
}

TEST(PrinterNetworkTest, OnTheNetworkWhenAnAddressOfThisComputerLiesInIt) {
    const PrinterNetwork printer = *printer_network("192.168.1.100", "255.255.255.0");
    const auto local = [](const char* address, const char* mask) {
        return InterfaceAddress{*parse_ipv4(address), *parse_ipv4(mask)};
    };
    struct Case {
        std::vector<InterfaceAddress> locals;
        bool on;
    };
    for (const Case& c : {
             Case{{}, false},
             Case{{local("192.168.1.10", "255.255.255.0")}, true},
             Case{{local("10.0.0.5", "255.0.0.0"), local("192.168.1.200", "255.255.255.0")}, true},
             // The printer's network is the form's: a wider one of this computer's does
             // not put it there.
             Case{{local("192.168.0.5", "255.255.0.0")}, false},
             Case{{local("192.168.2.10", "255.255.255.0")}, false},
         }) {
        EXPECT_EQ(is_on_network(printer, c.locals), c.on);
    }
}

// The form's netmask may be wider than the interface's: the printer's address must lie
// in the interface's own subnet too, or it is reached only through the gateway.
TEST(PrinterNetworkTest, AnAddressBeyondTheInterfacesOwnSubnetIsOffTheNetwork) {
    const auto local = [](const char* address, const char* mask) {
        return InterfaceAddress{*parse_ipv4(address), *parse_ipv4(mask)};
    };
    struct Case {
        const char* ip;
        const char* netmask;
        std::vector<InterfaceAddress> locals;
        bool on;
    };
    for (const Case& c : {
             Case{"10.9.9.9", "255.0.0.0", {local("10.1.2.3", "255.255.255.0")}, false},
             Case{"10.1.2.200", "255.0.0.0", {local("10.1.2.3", "255.255.255.0")}, true},
             // Another interface of this computer may hold the printer's subnet.
             Case{"10.9.9.9",
                  "255.0.0.0",
                  {local("10.1.2.3", "255.255.255.0"), local("10.9.9.1", "255.255.255.0")},
                  true},
             Case{"192.168.1.100", "255.255.0.0", {local("192.168.2.7", "255.255.255.0")}, false},
             Case{"192.168.1.100", "255.255.255.0", {local("192.168.1.7", "255.255.0.0")}, true},
         }) {
        EXPECT_EQ(is_on_network(*printer_network(c.ip, c.netmask), c.locals), c.on)
            << c.ip << "/" << c.netmask;
    }
}

}  // namespace
