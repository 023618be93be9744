/*
 * Finds one USB printer by bus and address, asks it for its device ID with a control request, and
 * passes the reply to device_id_from_reply. A failed step, or a printer that is not in the list,
 * gives an empty string.
 */
#include <libusb.h>

#include <memory>

#include "device_id.hpp"
#include "usb_device_id.hpp"

namespace {

// bmRequestType: device to host, class request, to an interface.
constexpr std::uint8_t class_interface_in = 0xA1;
constexpr std::uint8_t get_device_id = 0;
constexpr unsigned int reply_timeout_ms = 1000;

struct ContextExit {
    void operator()(libusb_context* context) const { libusb_exit(context); }
};
struct HandleClose {
    void operator()(libusb_device_handle* handle) const { libusb_close(handle); }
};
struct ListFree {
    // The 1 also drops the list's reference on each device; an open handle holds a reference of
    // its own.
    void operator()(libusb_device** list) const { libusb_free_device_list(list, 1); }
};

}  // namespace

std::string read_usb_device_id(const UsbPrinterInterface& printer) {
    libusb_context* started = nullptr;
    if (libusb_init(&started) != 0) {
        return {};
    }
    // Declared before the list and the handle, so it is destroyed after them: libusb_exit must
    // come last.
    const std::unique_ptr<libusb_context, ContextExit> context(started);
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context.get(), &devices);
    if (count < 0) {
        return {};
    }
    const std::unique_ptr<libusb_device*, ListFree> list(devices);
    for (ssize_t index = 0; index < count; ++index) {
        libusb_device* device = devices[index];
        if (libusb_get_bus_number(device) != printer.bus ||
            libusb_get_device_address(device) != printer.address) {
            continue;
        }
        libusb_device_handle* opened = nullptr;
        if (libusb_open(device, &opened) != 0) {
            return {};
        }
        const std::unique_ptr<libusb_device_handle, HandleClose> handle(opened);
        // In the request below, configuration 1 goes out as index 0, and interface 1 with
        // alternate setting 2 as 0x0102.
        unsigned char reply[1024];
        // The configuration's index, and the interface with its alternate setting.
        const int got = libusb_control_transfer(
            handle.get(), class_interface_in, get_device_id,
            static_cast<std::uint16_t>(printer.configuration - 1),
            static_cast<std::uint16_t>(printer.interface_number << 8 | printer.alternate_setting),
            reply, sizeof reply, reply_timeout_ms);
        // Negative is a libusb error; otherwise it is the number of bytes received, and only that
        // part of the buffer is read.
        if (got < 0) {
            return {};
        }
        return device_id_from_reply(
            std::string_view(reinterpret_cast<const char*>(reply), static_cast<std::size_t>(got)));
    }
    return {};
}
