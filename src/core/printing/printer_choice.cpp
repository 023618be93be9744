/*
 * Turns the kind of a choice into one opener call, or into the words that name the printer.
 * Neither switch has a default, so a compiler can warn when a new kind is left out.
 */
#include "printing/printer_choice.hpp"

void open_printer(Printer& dev, const PrinterChoice& choice) {
    switch (choice.kind) {
        case PrinterChoice::Kind::usb:
            dev.openUSB();
            return;
        case PrinterChoice::Kind::usb_device:
            dev.openUSBDevice(choice.name.c_str());
            return;
        case PrinterChoice::Kind::serial:
            dev.openCom(choice.name.c_str(), choice.baudrate);
            return;
    }
}

std::string describe(const PrinterChoice& choice) {
    switch (choice.kind) {
        case PrinterChoice::Kind::usb:
            return "USB";
        case PrinterChoice::Kind::usb_device:
            return choice.name;
        case PrinterChoice::Kind::serial:
            return choice.name + " at " + std::to_string(choice.baudrate) + " bit/s";
    }
    // Reached only by a value outside the enumeration.
    return {};
}
