// Opening the printer: a USB printer node, a USB printer through libusb, or a serial
// port.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "connection.hpp"
#include "devices/usb_printer_path.hpp"

namespace tavrolink {

// The first stand-in the test hook names (TAVROLINK_TEST_PRINTER_NODES), or else the
// first USB printer that opens: /dev/usb/lp0 ... /dev/usb/lp15 for writing, then the
// printers that no kernel driver holds, by port, through libusb. Throws DriverFailure
// saying what was tried.
std::unique_ptr<Connection> open_usb_printer();

// The USB printer at that path, and nothing that is not one: a USB device's node
// ("/dev/bus/usb/001/002") reaches its printer interface through the kernel's printer
// node while that driver holds it, else through libusb; a printer node
// ("/dev/usb/lp0", or a link to one) is opened for writing. A stand-in the test hook
// names is opened for writing as it is. Anything else is refused before it is opened,
// saying what it is. Throws DriverFailure saying why not.
std::unique_ptr<Connection> open_usb_printer_at(const char* path);

// Opens `path`, examined as a printer node, for writing, and refuses it unless the file
// opened is the one examined. `named_by` follows the path in a failure's words.
std::unique_ptr<Connection> open_examined_printer_node(const std::string& path,
                                                       const UsbPrinterPath& examined,
                                                       const std::string& named_by);

// The serial port of that name (see serial_device_path), held exclusively, in raw
// 8N1 without flow control at `baudrate`. Throws DriverFailure.
std::unique_ptr<Connection> open_serial_port(const char* comName, std::int32_t baudrate);

}  // namespace tavrolink
