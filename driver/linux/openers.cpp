#include "openers.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "device_paths.hpp"
#include "devices/usb_printer_interfaces.hpp"
#include "devices/usb_printer_path.hpp"
#include "node_connection.hpp"
#include "report.hpp"
#include "serial_port.hpp"
#include "usb_connection.hpp"

namespace tavrolink {

namespace {

// Closes the descriptor unless a Connection has taken it over.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

std::string reason(int error) {
    std::string text = std::strerror(error);
    if (error == EACCES) {
        text += std::string(" (") + usb_access_advice + ")";
    } else if (error == EBUSY) {
        text += " (in use by another program)";
    }
    return text;
}

bool means_not_present(int error) {
    return error == ENOENT || error == ENXIO || error == ENODEV;
}

std::unique_ptr<Connection> connect_to_file(OpenFile& file, const std::string& path) {
    // A terminal standing in for the printer must not change any byte on the way.
    if (isatty(file.get()) == 1) {
        // Raw at the speed the terminal already has.
        const termios original = configure_raw(file.get(), path, B0);
        return std::make_unique<NodeConnection>(file.release(), path, original, false);
    }
    return std::make_unique<NodeConnection>(file.release(), path, std::nullopt, false);
}

// Non-blocking: the printer-class driver then takes a write at once, and the
// connection waits for the transfer itself, within its own limits.
constexpr int usb_open_flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

// The descriptor; throws saying why not, `named_by` following the path.
int open_for_writing(const std::string& path, const std::string& named_by) {
    const int fd = ::open(path.c_str(), usb_open_flags);
    if (fd < 0) {
        const int error = errno;
        throw DriverFailure("cannot open " + path + named_by + " for writing: " + reason(error));
    }
    return fd;
}

std::unique_ptr<Connection> open_named_node(const std::string& path, const std::string& named_by) {
    OpenFile file(open_for_writing(path, named_by));
    return connect_to_file(file, path);
}

// A path examined as a printer node or a stand-in.
std::unique_ptr<Connection> open_node(const std::string& path, const UsbPrinterPath& examined,
                                      const std::string& named_by) {
    if (examined.kind == UsbPrinterPath::Kind::stand_in) {
        return open_named_node(path, named_by);
    }
    return open_examined_printer_node(path, examined, named_by);
}

// A USB device node names the device: its printer interface is reached through the
// kernel's printer node while that driver holds it, else through libusb.
std::unique_ptr<Connection> open_usb_device(const std::string& path,
                                            const UsbPrinterInterface& printer) {
    if (!printer.held_by_kernel_driver) {
        return std::make_unique<UsbConnection>(printer);
    }
    if (printer.printer_node.empty()) {
        throw DriverFailure("the printer interface of " + path +
                            " is held by a kernel driver that is not the printer driver");
    }
    const UsbPrinterPath node = examine_usb_printer_path(printer.printer_node);
    if (node.kind == UsbPrinterPath::Kind::refused) {
        throw DriverFailure(node.refusal);
    }
    return open_node(printer.printer_node, node, " (the printer node of " + path + ")");
}

}  // namespace

std::unique_ptr<Connection> open_examined_printer_node(const std::string& path,
                                                       const UsbPrinterPath& examined,
                                                       const std::string& named_by) {
    OpenFile file(open_for_writing(path, named_by));
    // Whatever the path named when it was examined, only that file is written.
    if (!is_examined_file(file.get(), examined)) {
        throw DriverFailure(path + " changed while it was opened: nothing was written to it");
    }
    return connect_to_file(file, path);
}

std::unique_ptr<Connection> open_usb_printer_at(const char* path) {
    if (path == nullptr || *path == '\0') {
        throw DriverFailure("no printer device was named");
    }
    const UsbPrinterPath examined = examine_usb_printer_path(path);
    switch (examined.kind) {
        case UsbPrinterPath::Kind::refused:
            throw DriverFailure(examined.refusal);
        case UsbPrinterPath::Kind::usb_device:
            return open_usb_device(path, examined.printer);
        case UsbPrinterPath::Kind::printer_node:
        case UsbPrinterPath::Kind::stand_in:
            break;
    }
    return open_node(path, examined, "");
}

std::unique_ptr<Connection> open_usb_printer() {
    if (const std::vector<std::string> stand_ins = stand_in_printer_nodes(); !stand_ins.empty()) {
        return open_named_node(stand_ins.front(),
                               std::string(" (named by ") + stand_in_printer_variable + ")");
    }

    std::string tried;
    bool any_present = false;
    for (const std::string& path : usb_printer_paths()) {
        OpenFile file(::open(path.c_str(), usb_open_flags));
        if (file.get() >= 0) {
            return connect_to_file(file, path);
        }
        const int error = errno;
        if (!means_not_present(error)) {
            any_present = true;
            tried += (tried.empty() ? "" : "; ") + path + ": " + reason(error);
        }
    }
    // Then the printers that no kernel driver holds (and so have no node), by port.
    for (const UsbPrinterInterface& printer : find_usb_printer_interfaces()) {
        if (printer.held_by_kernel_driver) {
            continue;
        }
        any_present = true;
        try {
            return std::make_unique<UsbConnection>(printer);
        } catch (const DriverFailure& failure) {
            tried += (tried.empty() ? "" : "; ") + std::string(failure.what());
        }
    }
    if (!any_present) {
        throw DriverFailure(
            "no USB printer found: none of /dev/usb/lp0 ... /dev/usb/lp15 is present, nor a "
            "USB printer without a kernel driver (is the printer connected and switched on?)");
    }
    throw DriverFailure("no USB printer could be opened: " + tried);
}

std::unique_ptr<Connection> open_serial_port(const char* comName, std::int32_t baudrate) {
    if (comName == nullptr) {
        throw DriverFailure("no serial port name was given");
    }
    const std::string path = serial_device_path(comName);
    const speed_t speed = speed_code(baudrate);

    OpenFile file(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        const int error = errno;
        throw DriverFailure("cannot open the serial port " + path + ": " + std::strerror(error) +
                            (error == EACCES
                                 ? " (the user needs to be in group dialout: run sudo usermod "
                                   "-aG dialout \"$USER\", then log in again)"
                                 : ""));
    }
    if (isatty(file.get()) != 1) {
        throw DriverFailure(path + " is not a serial port");
    }
    // The lock keeps out other programs that lock (and root, whom TIOCEXCL lets in);
    // TIOCEXCL keeps out every other non-root open.
    if (flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        throw DriverFailure("the serial port " + path +
                            (error == EWOULDBLOCK ? std::string(" is in use by another program")
                                                  : ": " + std::string(std::strerror(error))));
    }
    const bool exclusive = ioctl(file.get(), TIOCEXCL) == 0;
    try {
        const termios original = configure_raw(file.get(), path, speed);
        return std::make_unique<NodeConnection>(file.release(), path, original, exclusive);
    } catch (...) {
        // The flag outlives our descriptor on some terminals and would keep every
        // other user out of the port.
        if (exclusive) {
            ioctl(file.get(), TIOCNXCL);
        }
        throw;
    }
}

}  // namespace tavrolink
