/*
 * Walks the sysfs folder of USB devices and collects those with a printer interface in their
 * active configuration. Reading goes through read_sysfs_attribute and sysfs_folder_names, which
 * give empty results instead of errors, so a device that vanishes midway is left out or has empty
 * fields. Two further functions turn a bus and address into a device node's path and back.
 */
#include "devices/usb_printer_interfaces.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr int printer_class = 7;
constexpr int printer_subclass = 1;

// sysfs writes bInterfaceClass and its kin in hexadecimal, busnum and its kin in
// decimal, some with leading blanks; -1 where the attribute is missing or no number.
int number_attribute(const fs::path& file, int base) {
    const std::string text = read_sysfs_attribute(file);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && *first == ' ') {
        ++first;
    }
    // " 2" in base 10 gives 2 and "0a" in base 16 gives 10. Text with anything after the number,
    // such as "1x", gives -1, because the parse must end exactly at `last`.
    int value = -1;
    const auto [end, error] = std::from_chars(first, last, value, base);
    return error == std::errc{} && end == last && first != last ? value : -1;
}

// A missing attribute reads as -1, which fails these comparisons, so an unreadable interface is no
// printer.
bool is_printer_interface(const fs::path& interface) {
    const int protocol = number_attribute(interface / "bInterfaceProtocol", 16);
    return number_attribute(interface / "bInterfaceClass", 16) == printer_class &&
           number_attribute(interface / "bInterfaceSubClass", 16) == printer_subclass &&
           protocol >= 1 && protocol <= 3;
}

// The printer-class driver's node below the interface, when it holds it.
std::string printer_node_of(const fs::path& interface) {
    for (const std::string& name : sysfs_folder_names(interface / "usbmisc")) {
        if (name.rfind("lp", 0) == 0) {
            return "/dev/usb/" + name;
        }
    }
    return {};
}

// "1-4.2" → {1, 4, 2}: ports in the order the kernel numbers them.
std::vector<int> port_numbers(const std::string& port) {
    // Comparing numbers puts port "1-9" before "1-10", which plain text order would reverse. A
    // hub's port {1, 4} sorts before {1, 4, 2} behind it, since a shorter prefix is less.
    std::vector<int> numbers;
    int value = 0;
    for (const char c : port) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        } else {
            numbers.push_back(value);
            value = 0;
        }
    }
    // The last number has no separator after it to push it.
    numbers.push_back(value);
    return numbers;
}

}  // namespace

std::string read_sysfs_attribute(const fs::path& file) {
    // A file that cannot be opened leaves the stream empty, and so the result.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string value = text.str();
    while (!value.empty() && (value.back() == '\n' || value.back() == '\0')) {
        value.pop_back();
    }
    return value;
}

std::vector<std::string> sysfs_folder_names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The overloads with an error code keep a missing folder, or one that goes away during the
    // walk, from throwing; the names read until then are kept.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string usb_device_node(int bus, int address) {
    char node[32];
    // Padding to three digits gives the fixed-width form that usb_address_of_device_node expects.
    std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d", bus, address);
    return node;
}

UsbAddress usb_address_of_device_node(const std::string& path) {
    const std::string prefix = "/dev/bus/usb/";
    // After the prefix come exactly seven characters, as in "001/002", with the slash at offset 3.
    if (path.size() != prefix.size() + 7 || path.compare(0, prefix.size(), prefix) != 0 ||
        path[prefix.size() + 3] != '/') {
        return {};
    }
    int bus = 0;
    int address = 0;
    const char* text = path.data() + prefix.size();
    const auto parsed_bus = std::from_chars(text, text + 3, bus);
    const auto parsed_address = std::from_chars(text + 4, text + 7, address);
    // Both parses must use up all three digits: "01x/002" stops after two and is refused. Numbers
    // below 1 are refused too, which leaves bus 0 free to mean "not such a path".
    if (parsed_bus.ptr != text + 3 || parsed_address.ptr != text + 7 || bus < 1 || address < 1) {
        return {};
    }
    return {bus, address};
}

std::vector<UsbPrinterInterface> find_usb_printer_interfaces(const fs::path& usb_devices) {
    std::vector<UsbPrinterInterface> printers;
    for (const std::string& port : sysfs_folder_names(usb_devices)) {
        // Interfaces ("1-2:1.0") and root hubs ("usb1") are not devices on a port.
        if (port.find(':') != std::string::npos || port.rfind("usb", 0) == 0) {
            continue;
        }
        const fs::path device = usb_devices / port;
        UsbPrinterInterface printer;
        printer.port = port;
        printer.bus = number_attribute(device / "busnum", 10);
        printer.address = number_attribute(device / "devnum", 10);
        printer.configuration = number_attribute(device / "bConfigurationValue", 10);
        // A device with no active configuration number is skipped too, as its interfaces could not
        // be told by name below.
        if (printer.bus < 1 || printer.address < 1 || printer.configuration < 1) {
            continue;
        }
        // For port "1-2" in configuration 1 this is "1-2:1.". The colon keeps out a device plugged
        // in behind it ("1-2.1"), and the final dot an interface of configuration 10 ("1-2:10.0").
        const std::string prefix = port + ":" + std::to_string(printer.configuration) + ".";
        bool found = false;
        for (const std::string& name : sysfs_folder_names(device)) {
            const fs::path interface = device / name;
            if (name.rfind(prefix, 0) != 0 || !is_printer_interface(interface)) {
                continue;
            }
            printer.interface_number = number_attribute(interface / "bInterfaceNumber", 16);
            // An unreadable setting counts as 0, whereas an unreadable interface number drops the
            // device below.
            printer.alternate_setting =
                std::max(0, number_attribute(interface / "bAlternateSetting", 10));
            std::error_code error;
            printer.held_by_kernel_driver = fs::is_symlink(interface / "driver", error);
            printer.printer_node = printer_node_of(interface);
            // The search ends at the first printer interface, whether or not its number could be
            // read.
            found = printer.interface_number >= 0;
            break;
        }
        if (!found) {
            continue;
        }
        printer.device_node = usb_device_node(printer.bus, printer.address);
        printer.manufacturer = read_sysfs_attribute(device / "manufacturer");
        printer.product = read_sysfs_attribute(device / "product");
        printer.serial_number = read_sysfs_attribute(device / "serial");
        printers.push_back(std::move(printer));
    }
    // The folder names came in text order, so the ports are sorted again by number.
    std::sort(printers.begin(), printers.end(), [](const auto& a, const auto& b) {
        return port_numbers(a.port) < port_numbers(b.port);
    });
    return printers;
}
