// Tells the window when a printer or serial port has been plugged in or out, so that
// the printer row follows without being opened: WM_DEVICECHANGE, for the device
// interfaces of USB printers and serial ports registered with
// RegisterDeviceNotification, and for serial ports, which Windows announces to every
// top-level window.
#pragma once

#include <windows.h>

class DeviceWatch {
  public:
    // Asks for the notifications to be sent to `window`. Where Windows refuses, the
    // list is read as before: when the window opens and when the list is opened.
    explicit DeviceWatch(HWND window);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // Whether a WM_DEVICECHANGE says that a printer or serial port came or went.
    static bool tells_of_a_change(WPARAM event, LPARAM data);

  private:
    HDEVNOTIFY printers = nullptr;
    HDEVNOTIFY serial_ports = nullptr;
};
