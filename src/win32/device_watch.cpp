/*
 * Registers a window for the device messages of two interface classes, keeps both registrations
 * for the object's life, and tells which of the window's messages mean a change. That test is
 * static and uses neither registration.
 */
#include "device_watch.hpp"

#include <dbt.h>

#include <initializer_list>

namespace {

// GUID_DEVINTERFACE_USBPRINT and GUID_DEVINTERFACE_COMPORT.
constexpr GUID usb_printer_interface{
    0x28d78fad, 0x5a12, 0x11d1, {0xae, 0x5b, 0x00, 0x00, 0xf8, 0x03, 0xa8, 0xc2}};
constexpr GUID serial_port_interface{
    0x86e0d1e0, 0x8089, 0x11d0, {0x9c, 0xe4, 0x08, 0x00, 0x3e, 0x30, 0x1f, 0x73}};

HDEVNOTIFY register_for(HWND window, const GUID& interface_class) {
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = interface_class;
    return RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
}

}  // namespace

DeviceWatch::DeviceWatch(HWND window)
    : printers(register_for(window, usb_printer_interface)),
      serial_ports(register_for(window, serial_port_interface)) {}

DeviceWatch::~DeviceWatch() {
    for (HDEVNOTIFY registration : {printers, serial_ports}) {
        // A refused registration is null and leaves nothing to undo.
        if (registration != nullptr) {
            UnregisterDeviceNotification(registration);
        }
    }
}

bool DeviceWatch::tells_of_a_change(WPARAM event, LPARAM data) {
    // The event is tested before the data is read as a pointer: other events, such as
    // DBT_DEVNODES_CHANGED, carry no header there.
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) {
        return false;
    }
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    return header != nullptr && (header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE ||
                                 header->dbch_devicetype == DBT_DEVTYP_PORT);
}
