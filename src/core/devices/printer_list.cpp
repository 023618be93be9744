/*
 * Turns the connected devices into the rows a window shows. list_printers asks the driver library
 * whether it can open a chosen USB device and passes the answer, with the devices found, to
 * make_printer_list. That sorts them and adds USB entries before serial ports, an order that
 * matters because `chosen` is an index into the entries. When a list is read again,
 * choice_in_new_list carries the earlier choice over by its label.
 */
#include "devices/printer_list.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <tuple>

#include "devices/device_id.hpp"
#include "form/form_texts.hpp"
#include "printing/driver_library.hpp"

namespace {

// "ttyUSB10" after "ttyUSB9": the name's letters, then its trailing number.
std::tuple<std::string, unsigned long, std::string> natural_key(const std::string& name) {
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])) != 0) {
        --digits;
    }
    const std::string number = name.substr(digits);
    // Nine digits fit even a 32-bit unsigned long, so std::stoul cannot overflow; a longer or
    // missing number counts as 0. The whole name comes last to break ties: "lp1" and "lp01" both
    // give {"lp", 1}.
    return {name.substr(0, digits), number.empty() || number.size() > 9 ? 0 : std::stoul(number),
            name};
}

bool naturally_before(const std::string& a, const std::string& b) {
    return natural_key(a) < natural_key(b);
}

// Printer nodes first, in their natural order; printers by port after them, in the
// order found.
bool listed_before(const FoundUsbPrinter& a, const FoundUsbPrinter& b) {
    // Two printers by port compare equal in both directions, so keeping them in the order found
    // relies on the stable sort in make_printer_list.
    if (a.by_port || b.by_port) {
        return !a.by_port && b.by_port;
    }
    return naturally_before(a.node, b.node);
}

// The blank goes in only between two non-empty parts, so a lone maker or model gets no stray
// space.
std::string joined(const std::string& first, const std::string& second) {
    return first.empty() || second.empty() ? first + second : first + " " + second;
}

// The device ID's maker and model come first, then the USB strings, and with neither the sentence
// names only the node. The node or port is part of the name in all four forms, which keeps two
// printers of the same model apart.
Message usb_name(const FoundUsbPrinter& printer, const PrinterIdentity& identity) {
    std::string name = joined(identity.maker, identity.model);
    if (name.empty()) {
        name = joined(printer_text(printer.manufacturer), printer_text(printer.product));
    }
    if (printer.by_port) {
        if (name.empty()) {
            return {TRANSLATABLE("WifiSettingTool", "USB printer (port %1)"), {printer.node}};
        }
        return {TRANSLATABLE("WifiSettingTool", "USB: %1 (port %2)"), {name, printer.node}};
    }
    if (name.empty()) {
        return {TRANSLATABLE("WifiSettingTool", "USB printer (%1)"), {printer.node}};
    }
    return {TRANSLATABLE("WifiSettingTool", "USB: %1 (%2)"), {name, printer.node}};
}

PrinterEntry entry(Message name, PrinterChoice choice, std::string serial_number = {}) {
    // Made before `name` is moved from in the return. The label is not passed through a Translate,
    // so choice_in_new_list can compare it whatever language the window shows.
    std::string label = english(name);
    return {std::move(label), std::move(choice), std::move(serial_number), std::move(name)};
}

}  // namespace

PrinterList make_printer_list(ConnectedDevices devices, bool opens_usb_device) {
    PrinterList list;
    auto& printers = devices.usb_printers;
    std::stable_sort(printers.begin(), printers.end(), listed_before);
    if (opens_usb_device) {
        for (const FoundUsbPrinter& printer : printers) {
            const PrinterIdentity identity = parse_device_id(printer.device_id);
            list.entries.push_back(entry(
                usb_name(printer, identity), PrinterChoice::usb_device(printer.path),
                printer.serial_number.empty() ? identity.serial_number : printer.serial_number));
        }
        // USB entries are the first ones added, so index 0 is the single printer even when serial
        // ports follow.
        if (printers.size() == 1) {
            list.chosen = 0;
        }
    } else {
        list.entries.push_back(
            entry({TRANSLATABLE("WifiSettingTool", "USB"), {}}, PrinterChoice::usb()));
        list.chosen = 0;
    }
    // With serial ports "ttyUSB0" and no USB printer, the texts that speak of USB printers are
    // used; with no port either, the general ones. With several printers the defaults of
    // PrinterList stay.
    if (opens_usb_device && printers.empty()) {
        const bool no_port = devices.serial_ports.empty();
        list.placeholder = {
            no_port ? form_texts::no_printer_connected : form_texts::no_usb_printer_connected, {}};
        list.nothing_chosen_error =
            no_port ? form_texts::no_printer_error : form_texts::no_usb_printer_error;
    }
    auto& ports = devices.serial_ports;
    std::sort(ports.begin(), ports.end(), naturally_before);
    for (const std::string& port : ports) {
        list.entries.push_back(entry({TRANSLATABLE("WifiSettingTool", "Serial: %1"), {port}},
                                     PrinterChoice::serial(port, default_serial_speed)));
    }
    return list;
}

std::optional<std::size_t> choice_in_new_list(const PrinterList& list,
                                              const std::optional<std::string>& chosen_before) {
    if (chosen_before) {
        // The label contains the node, so a printer that was "(lp0)" and comes back as "(lp1)" is
        // not matched, and the list's own choice applies.
        const auto kept =
            std::find_if(list.entries.begin(), list.entries.end(),
                         [&](const PrinterEntry& e) { return e.label == *chosen_before; });
        if (kept != list.entries.end()) {
            return static_cast<std::size_t>(kept - list.entries.begin());
        }
    }
    return list.chosen;
}

std::string shown_label(const PrinterEntry& entry, const Translate& translate) {
    return *entry.name.source == '\0' ? entry.label : shown(entry.name, translate);
}

std::optional<std::string> device_option_value(const PrinterEntry& entry) {
    if (entry.choice.kind != PrinterChoice::Kind::usb_device) {
        return std::nullopt;
    }
    return entry.choice.name;
}

PrinterList list_printers() {
    bool opens_usb_device = false;
    try {
        // If this throws, `opens_usb_device` stays false and make_printer_list adds the single
        // entry "USB".
        opens_usb_device = DriverLibrary::beside_executable().has_uniOpenUsbDevice();
    } catch (const std::exception&) {
        // No library: the entry "USB", whose click then says why nothing was sent.
    }
    return make_printer_list(find_connected_devices(), opens_usb_device);
}
