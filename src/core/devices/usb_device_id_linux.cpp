/*
 * Finds one USB device by its bus and address through libusb and sends it a single class request
 * for its device ID. A failure at any step gives an empty string. The libusb objects sit in
 * unique_ptrs whose deleters carry the function table, because the functions are known only at run
 * time.
 */
#include <memory>

#include "devices/device_id.hpp"
#include "devices/device_libraries_linux.hpp"
#include "devices/usb_device_id.hpp"

namespace {

// bmRequestType: device to host, class request, to an interface.
constexpr std::uint8_t class_interface_in = 0xA1;
constexpr std::uint8_t get_device_id = 0;
constexpr unsigned int reply_timeout_ms = 1000;

struct ContextExit {
    const Libusb* usb;
    void operator()(libusb_context* context) const { usb->exit(context); }
};
struct HandleClose {
    const Libusb* usb;
    void operator()(libusb_device_handle* handle) const { usb->close(handle); }
};
struct ListFree {
    const Libusb* usb;
    // The 1 also drops the list's reference on the devices in it.
    void operator()(libusb_device** list) const { usb->free_device_list(list, 1); }
};

}  // namespace

std::string read_usb_device_id(const UsbPrinterInterface& printer) {
    const Libusb* const usb = libusb();
    libusb_context* started = nullptr;
    if (usb == nullptr || usb->init(&started) != 0) {
        return {};
    }
    // Declared before the list and the handle so that it is destroyed after them: the handle is
    // closed, the list freed, and only then the context ended.
    const std::unique_ptr<libusb_context, ContextExit> context(started, {usb});
    libusb_device** devices = nullptr;
    const ssize_t count = usb->get_device_list(context.get(), &devices);
    if (count < 0) {
        return {};
    }
    const std::unique_ptr<libusb_device*, ListFree> list(devices, {usb});
    for (ssize_t index = 0; index < count; ++index) {
        libusb_device* device = devices[index];
        // Bus and address together name one device; an address alone can occur on several buses.
        if (usb->get_bus_number(device) != printer.bus ||
            usb->get_device_address(device) != printer.address) {
            continue;
        }
        libusb_device_handle* opened = nullptr;
        if (usb->open(device, &opened) != 0) {
            return {};
        }
        const std::unique_ptr<libusb_device_handle, HandleClose> handle(opened, {usb});
        // Configuration value 1 is sent as index 0. Interface 2 with alternate setting 1 is sent
        // as 0x0201: the interface in the high byte, the setting in the low one.
        unsigned char reply[1024];
        // The configuration's index, and the interface with its alternate setting.
        const int got = usb->control_transfer(
            handle.get(), class_interface_in, get_device_id,
            static_cast<std::uint16_t>(printer.configuration - 1),
            static_cast<std::uint16_t>(printer.interface_number << 8 | printer.alternate_setting),
            reply, sizeof reply, reply_timeout_ms);
        if (got < 0) {
            return {};
        }
        return device_id_from_reply(
            std::string_view(reinterpret_cast<const char*>(reply), static_cast<std::size_t>(got)));
    }
    return {};
}
