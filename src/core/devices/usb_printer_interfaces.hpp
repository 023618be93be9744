// The printer-class interfaces of the USB devices this computer has, as sysfs shows
// them (Linux). Both the printer list and our driver library find printers here, so
// that they agree on which printers there are, in which order, and which way each is
// reached.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A USB printer: its device and the interface of class 7 (printer), subclass 1,
// protocol 1, 2 or 3 (unidirectional, bidirectional, IEEE 1284.4) that takes the data.
struct UsbPrinterInterface {
    // The device's sysfs name, which says where it is plugged in: bus 1, port 2 of a
    // hub on port 4 is "1-4.2".
    std::string port;
    int bus = 0;
    int address = 0;
    // "/dev/bus/usb/001/002": the device node libusb opens.
    std::string device_node;
    // bConfigurationValue, bInterfaceNumber, bAlternateSetting.
    int configuration = 0;
    int interface_number = 0;
    int alternate_setting = 0;
    // Whether a kernel driver has bound the interface; when it is the printer-class
    // driver, its node ("/dev/usb/lp0"), else empty.
    bool held_by_kernel_driver = false;
    std::string printer_node;
    // The device's own strings, empty where it has none.
    std::string manufacturer;
    std::string product;
    std::string serial_number;
};

// Each USB device's first printer interface, ordered by bus and port. Devices whose
// files cannot be read are left out; finding never fails.
std::vector<UsbPrinterInterface> find_usb_printer_interfaces(
    const std::filesystem::path& usb_devices = "/sys/bus/usb/devices");

// "/dev/bus/usb/BBB/DDD" → {bus, address}; {0, 0} for any other path.
struct UsbAddress {
    int bus = 0;
    int address = 0;
};
UsbAddress usb_address_of_device_node(const std::string& path);

// The node of a device: bus 1, address 2 → "/dev/bus/usb/001/002".
std::string usb_device_node(int bus, int address);

// A sysfs attribute's text without its trailing line end; empty when unreadable.
std::string read_sysfs_attribute(const std::filesystem::path& file);

// The names in a sysfs folder, sorted; none when it is missing or unreadable.
std::vector<std::string> sysfs_folder_names(const std::filesystem::path& folder);
