// What is connected, on Linux, from sysfs: USB printers as the usblp driver's
// usbmisc devices (lpN, with the interface's ieee1284_id) and as printer interfaces
// that no kernel driver holds (reached through libusb, asked for their device ID),
// serial ports as the tty devices backed by hardware; and whether a path names one of
// these USB printers.
#include <filesystem>
#include <system_error>

#include "devices/device_id.hpp"
#include "devices/printer_list.hpp"
#include "devices/usb_device_id.hpp"
#include "devices/usb_printer_interfaces.hpp"
#include "devices/usb_printer_path.hpp"

namespace {

namespace fs = std::filesystem;

bool has_device(const fs::path& member) {
    std::error_code error;
    return fs::exists(member / "device", error);
}

// A ttyS port is listed only with a UART behind it: the kernel keeps ports of type
// 0 (none found) for every possible legacy port.
bool is_serial_hardware(const std::string& name, const fs::path& member) {
    if (!has_device(member)) {
        return false;
    }
    if (name.rfind("ttyS", 0) == 0) {
        const std::string type = read_sysfs_attribute(member / "type");
        return !type.empty() && type != "0";
    }
    return true;
}

constexpr const char* usbmisc = "/sys/class/usbmisc";

// The serial number of the USB printer behind a printer node (lp0): the device's own,
// else its device ID's.
std::string serial_number_of_node(const std::string& name) {
    const fs::path member = fs::path(usbmisc) / name;
    if (!has_device(member)) {
        return {};
    }
    const fs::path interface = member / "device";
    const std::string own = read_sysfs_attribute(interface / ".." / "serial");
    return own.empty()
               ? parse_device_id(read_sysfs_attribute(interface / "ieee1284_id")).serial_number
               : own;
}

}  // namespace

std::string serial_number_now(const PrinterEntry& entry) {
    if (entry.choice.kind != PrinterChoice::Kind::usb_device) {
        return entry.serial_number;
    }
    const std::string& path = entry.choice.name;
    const std::string nodes = "/dev/usb/";
    if (path.rfind(nodes, 0) == 0) {
        return serial_number_of_node(path.substr(nodes.size()));
    }
    const UsbAddress address = usb_address_of_device_node(path);
    for (const UsbPrinterInterface& printer : find_usb_printer_interfaces()) {
        if (printer.bus == address.bus && printer.address == address.address) {
            // Without a serial number of its own, the device ID's read when it was
            // listed: the kernel gives a device's address to no device plugged in
            // after it until it has gone round all the others, so this is still that
            // printer.
            return printer.serial_number.empty() ? entry.serial_number : printer.serial_number;
        }
    }
    return {};
}

ConnectedDevices find_connected_devices() {
    ConnectedDevices devices;
    for (const std::string& name : sysfs_folder_names(usbmisc)) {
        if (name.rfind("lp", 0) != 0) {
            continue;
        }
        // "device" is the printer's USB interface; the device it belongs to holds the
        // serial number.
        const fs::path interface = fs::path(usbmisc) / name / "device";
        devices.usb_printers.push_back({name, "/dev/usb/" + name,
                                        read_sysfs_attribute(interface / "ieee1284_id"),
                                        read_sysfs_attribute(interface / ".." / "serial")});
    }
    // Files the test hook names stand in for printer nodes: listed as printers, so that
    // the window reaches them as it reaches a printer.
    for (const std::string& path : stand_in_printer_nodes()) {
        devices.usb_printers.push_back({path, path, "", ""});
    }
    for (const UsbPrinterInterface& printer : find_usb_printer_interfaces()) {
        if (printer.held_by_kernel_driver) {
            continue;  // listed by its node when that is the printer driver's
        }
        FoundUsbPrinter found{printer.port, printer.device_node, read_usb_device_id(printer),
                              printer.serial_number};
        found.by_port = true;
        found.manufacturer = printer.manufacturer;
        found.product = printer.product;
        devices.usb_printers.push_back(std::move(found));
    }
    const fs::path tty = "/sys/class/tty";
    for (const std::string& name : sysfs_folder_names(tty)) {
        if (is_serial_hardware(name, tty / name)) {
            devices.serial_ports.push_back(name);
        }
    }
    return devices;
}

std::optional<std::string> why_not_a_usb_printer(const std::string& path) {
    UsbPrinterPath examined = examine_usb_printer_path(path);
    if (examined.kind == UsbPrinterPath::Kind::refused) {
        return std::move(examined.refusal);
    }
    return std::nullopt;
}
