// Which printer a send cycle opens, and with which of Printer's openers.
#pragma once

#include <cstdint>
#include <string>

#include "printing/printer.hpp"

struct PrinterChoice {
    enum class Kind { usb, usb_device, serial };

    Kind kind = Kind::usb;
    // usb_device: the device node's path; serial: the port's name.
    std::string name;
    // serial only
    std::int32_t baudrate = 19200;

    // The USB printer the driver finds (uniOpenUsb).
    static PrinterChoice usb() { return {}; }
    static PrinterChoice usb_device(std::string path) {
        return {Kind::usb_device, std::move(path), 0};
    }
    static PrinterChoice serial(std::string port, std::int32_t baudrate) {
        return {Kind::serial, std::move(port), baudrate};
    }
};

// Opens `dev` with the opener that serves the choice: openUSB, openUSBDevice or
// openCom.
void open_printer(Printer& dev, const PrinterChoice& choice);

// How a result line names the printer: "USB", "/dev/usb/lp1", "COM3 at 19200 bit/s".
std::string describe(const PrinterChoice& choice);
