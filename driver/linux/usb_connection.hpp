// A USB printer that no kernel driver holds, reached through libusb: its printer
// interface claimed, its alternate setting selected, the data sent in bulk transfers
// to its OUT endpoint. A transfer completes when the printer has taken its bytes, so
// a write returns only then.
#pragma once

#include <libusb.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "connection.hpp"
#include "devices/usb_printer_interfaces.hpp"

namespace tavrolink {

class UsbConnection final : public Connection {
  public:
    // Throws DriverFailure saying why the printer cannot be had (among others: "in
    // use by another program" when another program has claimed the interface).
    explicit UsbConnection(const UsbPrinterInterface& printer);
    ~UsbConnection() override;

    void write_all(const char* bytes, std::size_t count) override;
    // Also releases the interface.
    void finish() override;
    const std::string& path() const override { return path_; }

  private:
    struct ContextExit {
        void operator()(libusb_context* context) const { libusb_exit(context); }
    };
    struct HandleClose {
        void operator()(libusb_device_handle* handle) const { libusb_close(handle); }
    };

    void release();

    std::string path_;
    int interface_number_;
    unsigned char out_endpoint_ = 0;
    std::unique_ptr<libusb_context, ContextExit> context_;
    std::unique_ptr<libusb_device_handle, HandleClose> handle_;
    bool claimed_ = false;
    // Held by a write from start to end, and by finish.
    std::mutex in_use_;
};

}  // namespace tavrolink
