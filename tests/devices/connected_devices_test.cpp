// The Linux listing against a mocked device tree (run under umockdev-wrapper).
#include <gtest/gtest.h>

#include <algorithm>

#include "mock_devices.hpp"
#include "printer_list.hpp"

namespace {

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ConnectedDevicesTest, PrintersWithTheirIdsAndSerialHardwareOnly) {
    MockDevices devices;
    devices.add_usb_printer("lp0", "1-1:1.0", "MFG:Acme;MDL:Receipt 80;");
    devices.add_usb_printer("lp1", "1-2:1.0", "");
    const std::string usb_serial = devices.add("usb", "1-3:1.0", "");
    devices.add("tty", "ttyUSB0", usb_serial);
    const std::string platform = devices.add("platform", "serial8250", "");
    devices.add("tty", "ttyS0", platform, {{"type", "0"}});  // no UART behind it
    devices.add("tty", "ttyS1", platform, {{"type", "4"}});  // a 16550A
    devices.add("tty", "tty1", "");                          // a console, no device

    ConnectedDevices found = find_connected_devices();
    std::sort(found.usb_printers.begin(), found.usb_printers.end(),
              [](const auto& a, const auto& b) { return a.node < b.node; });
    ASSERT_EQ(found.usb_printers.size(), 2u);
    EXPECT_EQ(found.usb_printers[0].node, "lp0");
    EXPECT_EQ(found.usb_printers[0].path, "/dev/usb/lp0");
    EXPECT_EQ(found.usb_printers[0].device_id, "MFG:Acme;MDL:Receipt 80;");
    // No ID to read: listed all the same, by its node.
    EXPECT_EQ(found.usb_printers[1].node, "lp1");
    EXPECT_EQ(found.usb_printers[1].device_id, "");
    EXPECT_EQ(sorted(found.serial_ports), (std::vector<std::string>{"ttyS1", "ttyUSB0"}));

    EXPECT_EQ(make_printer_list(found, true).entries[0].label, "USB: Acme Receipt 80 (lp0)");
}

TEST(ConnectedDevicesTest, NothingConnectedIsAnEmptyList) {
    MockDevices devices;
    const ConnectedDevices found = find_connected_devices();
    EXPECT_TRUE(found.usb_printers.empty());
    EXPECT_TRUE(found.serial_ports.empty());
}

}  // namespace
