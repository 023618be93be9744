/*
 * Opens libusb and libudev at run time and gives callers a table of typed function pointers for
 * each. The first call of libusb() or libudev() fills a function-local static, so loading runs
 * once even when threads race for it, and a failed attempt is remembered, not repeated. A table is
 * all or nothing: one missing symbol makes the library count as absent, so a caller holding a
 * non-null table may use its members unchecked.
 */
#include "devices/device_libraries_linux.hpp"

#include <dlfcn.h>

#include <optional>

#include "printing/shared_library.hpp"

namespace {

// By the name the library's package gives it, found where the dynamic loader finds a
// program's own libraries.
void* load(const char* soname) {
    // RTLD_NOW resolves the library's symbols here, so one that cannot be resolved makes the load
    // fail instead of a later call. RTLD_LOCAL keeps its names out of other libraries' lookups.
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

// `Function` is deduced from the table member passed in, so the cast takes its type from the
// library's own header.
template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(shared_library::find(library, name));
    return function != nullptr;
}

std::optional<Libusb> load_libusb() {
    // The handle is not closed: the pointers in the returned table lead into the loaded library.
    void* const library = load("libusb-1.0.so.0");
    Libusb usb{};
    if (library != nullptr && find(library, "libusb_init", usb.init) &&
        find(library, "libusb_exit", usb.exit) &&
        find(library, "libusb_get_device_list", usb.get_device_list) &&
        find(library, "libusb_free_device_list", usb.free_device_list) &&
        find(library, "libusb_get_bus_number", usb.get_bus_number) &&
        find(library, "libusb_get_device_address", usb.get_device_address) &&
        find(library, "libusb_open", usb.open) && find(library, "libusb_close", usb.close) &&
        find(library, "libusb_control_transfer", usb.control_transfer)) {
        return usb;
    }
    return std::nullopt;
}

std::optional<Libudev> load_libudev() {
    void* const library = load("libudev.so.1");
    Libudev udev{};
    if (library != nullptr && find(library, "udev_new", udev.new_context) &&
        find(library, "udev_unref", udev.unref) &&
        find(library, "udev_monitor_new_from_netlink", udev.monitor_new_from_netlink) &&
        find(library, "udev_monitor_unref", udev.monitor_unref) &&
        find(library, "udev_monitor_filter_add_match_subsystem_devtype",
             udev.monitor_filter_add_match_subsystem_devtype) &&
        find(library, "udev_monitor_enable_receiving", udev.monitor_enable_receiving) &&
        find(library, "udev_monitor_get_fd", udev.monitor_get_fd) &&
        find(library, "udev_monitor_receive_device", udev.monitor_receive_device) &&
        find(library, "udev_device_unref", udev.device_unref)) {
        return udev;
    }
    return std::nullopt;
}

}  // namespace

const Libusb* libusb() {
    static const std::optional<Libusb> loaded = load_libusb();
    return loaded ? &*loaded : nullptr;
}

const Libudev* libudev() {
    static const std::optional<Libudev> loaded = load_libudev();
    return loaded ? &*loaded : nullptr;
}
