// Which device files the openers use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrolink {

// The device file for a serial port name: "COM1" ... "COM256" (any case) are
// /dev/ttyS0 ... /dev/ttyS255, a name that starts with "/" is a path as it stands,
// and any other name is a file under /dev/ ("ttyUSB0"). Throws DriverFailure for an
// empty name, a name holding "..", or a COM number outside 1 ... 256.
std::string serial_device_path(std::string_view comName);

// The nodes the kernel's USB printer-class driver creates, in the order tried.
std::vector<std::string> usb_printer_paths();

}  // namespace tavrolink
