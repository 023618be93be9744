// Opening the printer: a USB printer node, a USB printer through libusb, or a serial
// port.
#pragma once

#include <cstdint>
#include <memory>

#include "connection.hpp"

namespace tavrolink {

// The file named by TAVROLINK_USB_DEVICE, or else the first USB printer that opens:
// /dev/usb/lp0 ... /dev/usb/lp15 for writing, then the printers that no kernel driver
// holds, by port, through libusb. Throws DriverFailure saying what was tried.
std::unique_ptr<Connection> open_usb_printer();

// The USB printer at that node: a USB device's node ("/dev/bus/usb/001/002") reaches
// its printer interface through the kernel's printer node while that driver holds it,
// else through libusb; any other path is a printer node (or a file standing in for
// one), opened for writing and never created. Throws DriverFailure saying why not.
std::unique_ptr<Connection> open_usb_printer_at(const char* path);

// The serial port of that name (see serial_device_path), held exclusively, in raw
// 8N1 without flow control at `baudrate`. Throws DriverFailure.
std::unique_ptr<Connection> open_serial_port(const char* comName, std::int32_t baudrate);

}  // namespace tavrolink
