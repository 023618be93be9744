// libusb and libudev, for the printer list and the watch on plugging, loaded when first
// needed rather than with the program: the window's first frame needs neither (its
// lists are read after it), and the command line needs libusb only to ask a printer no
// kernel driver holds for its device ID. Each function is typed from its declaration in
// the library's own header. Null when a library cannot be loaded: printers are then
// named by their USB strings alone, and nothing follows plugging.
#pragma once

#include <libudev.h>
#include <libusb.h>

struct Libusb {
    decltype(&libusb_init) init;
    decltype(&libusb_exit) exit;
    decltype(&libusb_get_device_list) get_device_list;
    decltype(&libusb_free_device_list) free_device_list;
    decltype(&libusb_get_bus_number) get_bus_number;
    decltype(&libusb_get_device_address) get_device_address;
    decltype(&libusb_open) open;
    decltype(&libusb_close) close;
    decltype(&libusb_control_transfer) control_transfer;
};

struct Libudev {
    decltype(&udev_new) new_context;
    decltype(&udev_unref) unref;
    decltype(&udev_monitor_new_from_netlink) monitor_new_from_netlink;
    decltype(&udev_monitor_unref) monitor_unref;
    decltype(&udev_monitor_filter_add_match_subsystem_devtype)
        monitor_filter_add_match_subsystem_devtype;
    decltype(&udev_monitor_enable_receiving) monitor_enable_receiving;
    decltype(&udev_monitor_get_fd) monitor_get_fd;
    decltype(&udev_monitor_receive_device) monitor_receive_device;
    decltype(&udev_device_unref) device_unref;
};

// Loaded once, from any thread, and kept for the program's life.
const Libusb* libusb();
const Libudev* libudev();
