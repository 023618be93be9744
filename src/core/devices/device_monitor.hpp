// Printers and serial ports plugged in and out while the program runs, as udev
// announces them (Linux, through libudev's monitor; the Windows window hears of them
// as window messages instead). A window watches descriptor() in its event loop and,
// whenever it can be read, calls take_changes(); it reads its printer list again
// when that says something came or went.
#pragma once

#include <memory>

class DeviceMonitor {
  public:
    // Never fails: without udev (a container, no permission) nothing is watched and
    // descriptor() is -1; the list is then read as before, when the window opens and
    // when the list is opened.
    DeviceMonitor();
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    // Readable when udev has announced something; -1 when nothing is watched.
    int descriptor() const;
    // Reads every announcement waiting; true when a USB device, a USB printer node or
    // a serial port was among them (added, removed or changed).
    bool take_changes();

  private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
