// What is connected, on Windows: the serial ports the system lists under
// HARDWARE\DEVICEMAP\SERIALCOMM. USB printers cannot be named here: the maker's
// library opens whichever it finds, so no entry names one device.
#include <windows.h>

#include "devices/printer_list.hpp"
#include "form/windows_text.hpp"

ConnectedDevices find_connected_devices() {
    ConnectedDevices devices;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return devices;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD name_length = 256;
        wchar_t port[64] = {};
        DWORD type = 0;
        DWORD port_bytes = sizeof port - sizeof(wchar_t);
        const LONG result = RegEnumValueW(key, index, name, &name_length, nullptr, &type,
                                          reinterpret_cast<BYTE*>(port), &port_bytes);
        if (result == ERROR_NO_MORE_ITEMS) {
            break;
        }
        // A value too long for a port name, or not text, is left out.
        if (result == ERROR_SUCCESS && type == REG_SZ && port[0] != L'\0') {
            devices.serial_ports.push_back(utf8_from_wide(port));
        }
    }
    RegCloseKey(key);
    return devices;
}

std::string serial_number_now(const PrinterEntry& entry) {
    return entry.serial_number;
}

std::optional<std::string> why_not_a_usb_printer(const std::string&) {
    return std::nullopt;
}
