/*
 * Finds a printer by bus number and device address, claims its interface and sends data to its
 * bulk OUT endpoint with blocking transfers. The constructor does the whole setup, so a finished
 * object has an open handle and an endpoint. One mutex keeps writes apart from one another and
 * makes finish wait for a running write before it gives the interface up. The claimed_ flag lets
 * finish, the destructor and a failing constructor share one release that acts once. The handle
 * stays open until the object is destroyed.
 */
#include "usb_connection.hpp"

#include <algorithm>
#include <cstdint>

#include "report.hpp"

namespace tavrolink {

namespace {

// How long the printer may take no byte: a transfer that moves nothing for this
// long is cancelled, and the write fails.
constexpr unsigned int stall_limit_ms = 5000;
// Each transfer's size: small enough that progress is seen transfer by transfer.
constexpr std::size_t transfer_size = 4096;

std::string failure_text(int error) {
    return libusb_strerror(static_cast<libusb_error>(error));
}

// The result belongs to `list`, which the caller frees after its last use of the device. A failed
// listing gives a negative count, so the loop is skipped and the result is nullptr, as for a
// printer that has gone.
libusb_device* device_at(libusb_context* context, const UsbPrinterInterface& printer,
                         libusb_device**& list) {
    const ssize_t count = libusb_get_device_list(context, &list);
    for (ssize_t index = 0; index < count; ++index) {
        if (libusb_get_bus_number(list[index]) == printer.bus &&
            libusb_get_device_address(list[index]) == printer.address) {
            return list[index];
        }
    }
    return nullptr;
}

// The interface's first bulk OUT endpoint in the alternate setting; 0 when none.
unsigned char bulk_out_endpoint(libusb_device* device, const UsbPrinterInterface& printer) {
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0) {
        return 0;
    }
    unsigned char found = 0;
    for (int i = 0; i < config->bNumInterfaces && found == 0; ++i) {
        const libusb_interface& interface = config->interface[i];
        for (int a = 0; a < interface.num_altsetting && found == 0; ++a) {
            const libusb_interface_descriptor& setting = interface.altsetting[a];
            if (setting.bInterfaceNumber != printer.interface_number ||
                setting.bAlternateSetting != printer.alternate_setting) {
                continue;
            }
            for (int e = 0; e < setting.bNumEndpoints; ++e) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                // The low two attribute bits hold the transfer type and the top address bit the
                // direction: address 0x02 is OUT, 0x82 is IN.
                if ((endpoint.bmAttributes & 0x03) == LIBUSB_TRANSFER_TYPE_BULK &&
                    (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) == 0) {
                    found = endpoint.bEndpointAddress;
                    break;
                }
            }
        }
    }
    libusb_free_config_descriptor(config);
    return found;
}

}  // namespace

UsbConnection::UsbConnection(const UsbPrinterInterface& printer)
    : path_(printer.device_node), interface_number_(printer.interface_number) {
    libusb_context* context = nullptr;
    if (const int error = libusb_init(&context); error != 0) {
        throw DriverFailure("cannot reach " + path_ + " through libusb: " + failure_text(error));
    }
    // Owned from here on: when the constructor throws, the destructor does not run, but members
    // already set still clean up, the handle before the context because it is declared after it.
    context_.reset(context);

    libusb_device** list = nullptr;
    libusb_device* device = device_at(context, printer, list);
    libusb_device_handle* handle = nullptr;
    const int opened = device == nullptr ? LIBUSB_ERROR_NO_DEVICE : libusb_open(device, &handle);
    out_endpoint_ = device == nullptr ? 0 : bulk_out_endpoint(device, printer);
    // Freed only after the open and the endpoint search, since this drops the references that keep
    // `device` valid; an open handle holds its own.
    libusb_free_device_list(list, 1);
    if (opened == LIBUSB_ERROR_ACCESS) {
        throw DriverFailure("cannot open " + path_ + " for writing: Permission denied (" +
                            usb_access_advice + ")");
    }
    if (opened != 0) {
        throw DriverFailure("cannot open " + path_ + ": " + failure_text(opened));
    }
    handle_.reset(handle);
    if (out_endpoint_ == 0) {
        throw DriverFailure("the printer at " + path_ + " has no bulk OUT endpoint to write to");
    }

    if (const int error = libusb_claim_interface(handle, interface_number_); error != 0) {
        throw DriverFailure("the printer at " + path_ +
                            (error == LIBUSB_ERROR_BUSY
                                 ? std::string(" is in use by another program")
                                 : ": " + failure_text(error)));
    }
    claimed_ = true;
    if (const int error =
            libusb_set_interface_alt_setting(handle, interface_number_, printer.alternate_setting);
        error != 0) {
        // The destructor will not run after this throw, so the claim is given back by hand while
        // the handle is still open.
        release();
        throw DriverFailure("cannot select the printer interface of " + path_ + ": " +
                            failure_text(error));
    }
}

UsbConnection::~UsbConnection() {
    release();
}

void UsbConnection::write_all(const char* bytes, std::size_t count) {
    const std::lock_guard writing(in_use_);
    const auto taken = [&](std::size_t done) {
        return ": " + std::to_string(done) + " of " + std::to_string(count) + " bytes were taken";
    };
    std::size_t done = 0;
    // For 10000 bytes the full transfers are 4096, 4096 and 1808; a count of 0 sends nothing.
    while (done < count) {
        // libusb does not write to the buffer of an OUT transfer.
        auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes + done));
        const int length = static_cast<int>(std::min(count - done, transfer_size));
        int transferred = 0;
        const int result = libusb_bulk_transfer(handle_.get(), out_endpoint_, data, length,
                                                &transferred, stall_limit_ms);
        // Counted before the result is looked at, since a timed-out transfer may have moved part
        // of its bytes. If 1024 of 4096 went, the next transfer starts 1024 further on and gets a
        // fresh time limit.
        done += static_cast<std::size_t>(std::max(transferred, 0));
        if (result == 0 || (result == LIBUSB_ERROR_TIMEOUT && transferred > 0)) {
            continue;
        }
        switch (result) {
            case LIBUSB_ERROR_TIMEOUT:
                throw DriverFailure("the printer at " + path_ + " took no data for 5 s" +
                                    taken(done));
            case LIBUSB_ERROR_NO_DEVICE:
                throw DriverFailure("the printer at " + path_ + " was unplugged" + taken(done));
            case LIBUSB_ERROR_PIPE:
                throw DriverFailure("the printer at " + path_ + " refused the data" + taken(done));
            default:
                throw DriverFailure("cannot write to " + path_ + ": " + failure_text(result) +
                                    taken(done));
        }
    }
}

void UsbConnection::finish() {
    const std::lock_guard no_write_running(in_use_);
    release();
}

// Takes no lock itself: finish already holds the mutex, and during construction or destruction no
// other thread may be using the object.
void UsbConnection::release() {
    if (claimed_) {
        claimed_ = false;
        // An unplugged printer has nothing left to release.
        libusb_release_interface(handle_.get(), interface_number_);
    }
}

}  // namespace tavrolink
