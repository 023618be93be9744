// udev's announcements after its rules have run (the "udev" source, not the
// kernel's), so that a printer's node and its access rights are in place when the
// list is read again.
#include "devices/device_libraries_linux.hpp"
#include "devices/device_monitor.hpp"

struct DeviceMonitor::Connection {
    const Libudev* udev = libudev();
    struct udev* context = nullptr;
    udev_monitor* monitor = nullptr;

    ~Connection() {
        if (monitor != nullptr) {
            udev->monitor_unref(monitor);
        }
        if (context != nullptr) {
            udev->unref(context);
        }
    }

    // What the printer list is made of: USB devices (a printer no kernel driver
    // holds), the printer class driver's nodes, serial ports.
    bool listen() {
        if (udev == nullptr) {
            return false;
        }
        context = udev->new_context();
        monitor = context != nullptr ? udev->monitor_new_from_netlink(context, "udev") : nullptr;
        return monitor != nullptr &&
               udev->monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") >=
                   0 &&
               udev->monitor_filter_add_match_subsystem_devtype(monitor, "usbmisc", nullptr) >= 0 &&
               udev->monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr) >= 0 &&
               udev->monitor_enable_receiving(monitor) >= 0;
    }
};

DeviceMonitor::DeviceMonitor() : connection(std::make_unique<Connection>()) {
    if (!connection->listen() && connection->monitor != nullptr) {
        connection->udev->monitor_unref(connection->monitor);
        connection->monitor = nullptr;
    }
}

DeviceMonitor::~DeviceMonitor() = default;

int DeviceMonitor::descriptor() const {
    return connection->monitor != nullptr ? connection->udev->monitor_get_fd(connection->monitor)
                                          : -1;
}

bool DeviceMonitor::take_changes() {
    if (connection->monitor == nullptr) {
        return false;
    }
    // The monitor's socket does not block: this ends when nothing more is waiting.
    bool changed = false;
    while (udev_device* device = connection->udev->monitor_receive_device(connection->monitor)) {
        changed = true;
        connection->udev->device_unref(device);
    }
    return changed;
}
