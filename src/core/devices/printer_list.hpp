// The printers a window offers: the USB printers and serial ports that are
// connected, how each is named, and which one is chosen at first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devices/serial_speeds.hpp"
#include "form/form_texts.hpp"
#include "form/message.hpp"
#include "printing/printer_choice.hpp"

struct FoundUsbPrinter {
    // The kernel's name for it ("lp0") and its device node ("/dev/usb/lp0"); for a
    // printer no kernel driver holds, its USB port ("1-4.2") and the USB device's
    // node ("/dev/bus/usb/001/002").
    std::string node;
    std::string path;
    // Its IEEE 1284 device ID, empty when it gave none.
    std::string device_id;
    // The USB device's serial number, empty when it has none.
    std::string serial_number;
    // Whether `node` is a USB port rather than a printer node.
    bool by_port = false;
    // The USB device's own strings, which name a printer that gives no device ID.
    std::string manufacturer{};
    std::string product{};
};

struct ConnectedDevices {
    std::vector<FoundUsbPrinter> usb_printers;
    // The names a serial opener takes: "ttyUSB0" on Linux, "COM3" on Windows.
    std::vector<std::string> serial_ports;
};

struct PrinterEntry {
    // "USB: Acme Receipt 80 (lp0)", "USB printer (lp1)", "USB: Acme Label 2 (port 1-4)",
    // "USB printer (port 1-5)", "USB", "Serial: ttyUSB0".
    std::string label;
    PrinterChoice choice;
    // What tells this printer from any other, where the list knows it: a USB
    // printer's serial number (the device's own, else its device ID's). Empty for the
    // printer the library finds and for serial ports, whose adapter is not the printer.
    std::string serial_number;
    // The label as a sentence a window translates; empty for an entry made by hand.
    Message name{"", {}};
};

// The entry's label as a window shows it, through its translation point.
std::string shown_label(const PrinterEntry& entry, const Translate& translate);

// The value to give the command line's --device for the entry's printer: its node,
// "/dev/usb/lp0" or "/dev/bus/usb/001/005". None for an entry that names no one USB
// printer ("USB", whichever the library finds) and for a serial port.
std::optional<std::string> device_option_value(const PrinterEntry& entry);

struct PrinterList {
    std::vector<PrinterEntry> entries;
    // None when two or more USB printers leave the choice to the operator, or when
    // there is none to choose.
    std::optional<std::size_t> chosen;
    // What the row says while nothing is chosen, where the library names printers and
    // none is connected: "No printer is connected", or with serial ports listed "No
    // USB printer is connected: connect one, or choose a serial port". Empty otherwise.
    Message placeholder{"", {}};
    // The box of a click while nothing is chosen: what is connected, or, with several
    // printers, "Please choose the printer!".
    const char* nothing_chosen_error = form_texts::choose_printer_error;
};

// The USB printers by name when the library can open one of them
// (`opens_usb_device`): those with a printer node in the kernel's order, then the
// others by port, and none when none is connected; else the entry "USB" (whichever
// printer the library finds). Then the serial ports, in order. The one USB entry is
// chosen when there is exactly one.
PrinterList make_printer_list(ConnectedDevices devices, bool opens_usb_device);

// The entry to choose in a list read again: the one chosen before (by its label) while
// it is still listed, otherwise the list's own choice.
std::optional<std::size_t> choice_in_new_list(const PrinterList& list,
                                              const std::optional<std::string>& chosen_before);

// What is connected to this computer (platform code: connected_devices_*.cpp). A
// device whose files cannot be read is left out; listing never fails.
ConnectedDevices find_connected_devices();

// The serial number of the printer that a send to `entry` would reach now, read from
// the system at the click (platform code), not taken from the list: the printer listed
// may have been unplugged and another plugged in where it was (the kernel gives it the
// same lp0). Empty when that printer has none or nothing is there; for an entry that
// names no one device (the library's "USB", a serial port) the entry's own.
std::string serial_number_now(const PrinterEntry& entry);

// Why `path`, given as a USB printer, names none ("notes.txt is a regular file, not a
// printer"); nothing when it names a connected USB printer (or, in tests, a stand-in
// for one). Platform code; on Windows, where only the driver library knows its
// printers, always nothing.
std::optional<std::string> why_not_a_usb_printer(const std::string& path);

// make_printer_list over what is connected, asking the driver library beside the
// program whether it can open a chosen USB printer. Reads files and loads the
// library, so windows run it off their UI thread.
PrinterList list_printers();
