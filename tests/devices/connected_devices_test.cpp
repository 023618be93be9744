// The Linux listing against a mocked device tree (run under umockdev-wrapper).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "devices/printer_list.hpp"
#include "devices/usb_printer_interfaces.hpp"
#include "mock_devices.hpp"

namespace {

// Takes a copy, so the caller's list keeps its order; used where the listing's order is not what
// is tested.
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
    // ttyS0 and ttyS1 share a parent and differ only in type, so type 0 alone must drop the first;
    // ttyUSB0 has no type attribute and is still listed.
    devices.add("tty", "ttyS0", platform, {{"type", "0"}});  // no UART behind it
    devices.add("tty", "ttyS1", platform, {{"type", "4"}});  // a 16550A
    devices.add("tty", "tty1", "");                          // a console, no device

    ConnectedDevices found = find_connected_devices();
    // Sorted by node, since the checks below index the entries and do not rely on the order of the
    // listing.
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

    // The label joins MFG and MDL from the device ID and adds the node in brackets.
    EXPECT_EQ(make_printer_list(found, true).entries[0].label, "USB: Acme Receipt 80 (lp0)");
}

TEST(ConnectedDevicesTest, NothingConnectedIsAnEmptyList) {
    MockDevices devices;
    const ConnectedDevices found = find_connected_devices();
    EXPECT_TRUE(found.usb_printers.empty());
    EXPECT_TRUE(found.serial_ports.empty());
}

// A sysfs tree of USB devices as the kernel writes it, in a folder of the test's.
class UsbDevicesFolder {
  public:
    UsbDevicesFolder() {
        // mkdtemp replaces the X characters in place, so the template is a writable array; root_
        // takes its own copy of the path before the array goes away.
        char name[] = "/tmp/usb-devices-XXXXXX";
        root_ = mkdtemp(name);
    }
    ~UsbDevicesFolder() { std::filesystem::remove_all(root_); }
    // A copy would delete the same folder a second time, possibly while the first object still
    // uses it.
    UsbDevicesFolder(const UsbDevicesFolder&) = delete;
    UsbDevicesFolder& operator=(const UsbDevicesFolder&) = delete;

    std::filesystem::path add_device(const std::string& port, int address) {
        const auto device = root_ / port;
        // The bus is the part of the port name before the dash: "2-1.4" gives 2.
        write(device / "busnum", port.substr(0, port.find('-')) + "\n");
        write(device / "devnum", std::to_string(address) + "\n");
        write(device / "bConfigurationValue", "1\n");
        write(device / "product", "Printer " + port + "\n");
        return device;
    }
    std::filesystem::path add_interface(const std::filesystem::path& device, int number,
                                        const char* class_subclass_protocol) {
        // Named as in sysfs, port:configuration.interface, so interface 1 of 2-1.4 becomes
        // 2-1.4:1.1 inside the device's folder. The fixed 1 agrees with bConfigurationValue above.
        const auto interface =
            device / (device.filename().string() + ":1." + std::to_string(number));
        // Six hexadecimal digits, two for each file: "070102" gives class 07, subclass 01 and
        // protocol 02.
        const std::string codes = class_subclass_protocol;
        write(interface / "bInterfaceClass", codes.substr(0, 2) + "\n");
        write(interface / "bInterfaceSubClass", codes.substr(2, 2) + "\n");
        write(interface / "bInterfaceProtocol", codes.substr(4, 2) + "\n");
        // Two hexadecimal digits, as the kernel writes it.
        char number_text[8];
        std::snprintf(number_text, sizeof number_text, "%02x\n", number);
        write(interface / "bInterfaceNumber", number_text);
        // Padded with a blank where the number above is padded with a zero, so a reader has to
        // skip it.
        write(interface / "bAlternateSetting", " 0\n");
        return interface;
    }
    const std::filesystem::path& root() const { return root_; }

  private:
    static void write(const std::filesystem::path& file, const std::string& text) {
        // Creates the device and interface folders on the way; folders that already exist are no
        // error.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::filesystem::path root_;
};

TEST(UsbPrinterInterfacesTest, PrinterInterfacesInPortOrderWithTheirWayIn) {
    UsbDevicesFolder usb;
    usb.add_interface(usb.add_device("1-10", 9), 0, "070102");
    usb.add_interface(usb.add_device("1-9", 8), 0, "070101");
    // A composite device: its printer is its second interface.
    const auto composite = usb.add_device("2-1.4", 3);
    usb.add_interface(composite, 0, "030101");
    usb.add_interface(composite, 1, "070103");
    // Held by the printer driver, with its node.
    const auto held = usb.add_interface(usb.add_device("1-2", 4), 0, "070102");
    // The link dangles: its target is not created here, so the driver has to be told from the link
    // itself, not from what it points to.
    std::filesystem::create_directory_symlink("../../../bus/usb/drivers/usblp", held / "driver");
    std::filesystem::create_directories(held / "usbmisc" / "lp3");
    // Not printers: IPP over USB (protocol 4), a keyboard, a root hub, an interface.
    usb.add_interface(usb.add_device("1-3", 5), 0, "070104");
    usb.add_interface(usb.add_device("1-5", 6), 0, "030101");
    usb.add_device("usb1", 1);

    const std::vector<UsbPrinterInterface> found = find_usb_printer_interfaces(usb.root());
    std::vector<std::string> ports;
    for (const auto& printer : found) {
        ports.push_back(printer.port);
    }
    // Port numbers compare as numbers: 1-9 comes before 1-10, which a plain string sort would turn
    // round. The devices were added in another order, and the indexes below rely on this one.
    ASSERT_EQ(ports, (std::vector<std::string>{"1-2", "1-9", "1-10", "2-1.4"}));
    EXPECT_TRUE(found[0].held_by_kernel_driver);
    EXPECT_EQ(found[0].printer_node, "/dev/usb/lp3");
    EXPECT_FALSE(found[1].held_by_kernel_driver);
    EXPECT_EQ(found[1].printer_node, "");
    EXPECT_EQ(found[1].device_node, "/dev/bus/usb/001/008");
    EXPECT_EQ(found[1].product, "Printer 1-9");
    EXPECT_EQ(found[3].bus, 2);
    EXPECT_EQ(found[3].address, 3);
    EXPECT_EQ(found[3].interface_number, 1);
    EXPECT_EQ(found[3].configuration, 1);
}

TEST(UsbPrinterInterfacesTest, DeviceNodesNameBusAndAddress) {
    EXPECT_EQ(usb_device_node(1, 5), "/dev/bus/usb/001/005");
    // {0, 0} stands for a path that is not a device node. Both numbers need exactly three decimal
    // digits: 05 is too short, and 0x5 has the length but not the digits. Bus 000 is refused as a
    // whole, giving {0, 0} rather than {0, 5}.
    const std::pair<std::string, std::pair<int, int>> cases[] = {
        {"/dev/bus/usb/001/005", {1, 5}}, {"/dev/bus/usb/012/127", {12, 127}},
        {"/dev/bus/usb/000/005", {0, 0}}, {"/dev/bus/usb/001/05", {0, 0}},
        {"/dev/bus/usb/001/0x5", {0, 0}}, {"/dev/bus/usb/001-005", {0, 0}},
        {"/dev/usb/lp0", {0, 0}},         {"", {0, 0}},
    };
    for (const auto& [path, expected] : cases) {
        const UsbAddress address = usb_address_of_device_node(path);
        EXPECT_EQ(std::pair(address.bus, address.address), expected) << path;
    }
}

}  // namespace
