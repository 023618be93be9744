// Opening the printer's device: a USB printer node or a serial port.
#pragma once

#include <cstdint>
#include <memory>

#include "connection.hpp"

namespace tavrolink {

// The file named by TAVROLINK_USB_DEVICE, or else the first of /dev/usb/lp0 ...
// /dev/usb/lp15 that opens for writing. Throws DriverFailure saying what was tried.
std::unique_ptr<Connection> open_usb_printer();

// The USB printer at that device node (or any file standing in for one), opened for
// writing and never created. Throws DriverFailure saying why not.
std::unique_ptr<Connection> open_usb_printer_at(const char* path);

// The serial port of that name (see serial_device_path), held exclusively, in raw
// 8N1 without flow control at `baudrate`. Throws DriverFailure.
std::unique_ptr<Connection> open_serial_port(const char* comName, std::int32_t baudrate);

}  // namespace tavrolink
