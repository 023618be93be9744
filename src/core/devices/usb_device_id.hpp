// Asking a USB printer that no kernel driver holds for its IEEE 1284 device ID
// (Linux, through libusb).
#pragma once

#include <string>

#include "devices/usb_printer_interfaces.hpp"

// The printer's answer to GET_DEVICE_ID; empty when it cannot be asked (no access,
// the interface in use by another program, no libusb) or gives none.
std::string read_usb_device_id(const UsbPrinterInterface& printer);
