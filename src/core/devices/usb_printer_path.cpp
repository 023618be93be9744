#include "devices/usb_printer_path.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "form/message.hpp"

namespace {

namespace fs = std::filesystem;

// "180:0", as sysfs writes a device number in a device's "dev".
std::string device_number_text(dev_t device) {
    return std::to_string(major(device)) + ":" + std::to_string(minor(device));
}

// Sets only the text; `kind` keeps its default.
UsbPrinterPath refused(std::string text) {
    UsbPrinterPath refusal;
    refusal.refusal = std::move(text);
    return refusal;
}

// The subsystem the kernel files a character device under ("tty", "mem", "usb"); empty
// when sysfs does not know it.
std::string subsystem_of(const fs::path& sysfs, dev_t device) {
    std::error_code error;
    // The link's target is a path whose last part is the subsystem's name, so only that part is
    // returned.
    const fs::path link =
        fs::read_symlink(sysfs / "dev" / "char" / device_number_text(device) / "subsystem", error);
    return error ? std::string() : link.filename().string();
}

UsbPrinterPath examine_character_device(const std::string& path, const struct stat& file,
                                        const fs::path& sysfs) {
    // Matching by device number instead of by name also recognizes a printer reached through a
    // symbolic link or under another node name, since ::stat follows links.
    const std::string number = device_number_text(file.st_rdev);
    for (const std::string& name : sysfs_folder_names(sysfs / "class" / "usbmisc")) {
        if (name.rfind("lp", 0) == 0 &&
            read_sysfs_attribute(sysfs / "class" / "usbmisc" / name / "dev") == number) {
            UsbPrinterPath node;
            node.kind = UsbPrinterPath::Kind::printer_node;
            // Kept for is_examined_file, which compares them with the file once it is open.
            node.file_system = file.st_dev;
            node.inode = file.st_ino;
            return node;
        }
    }
    const fs::path usb_devices = sysfs / "bus" / "usb" / "devices";
    // A non-const reference, so that the match can be moved into the result.
    for (UsbPrinterInterface& printer : find_usb_printer_interfaces(usb_devices)) {
        if (read_sysfs_attribute(usb_devices / printer.port / "dev") == number) {
            UsbPrinterPath device;
            device.kind = UsbPrinterPath::Kind::usb_device;
            device.printer = std::move(printer);
            return device;
        }
    }
    // Reached only when no printer matched, so the subsystem serves just to word the refusal.
    const std::string subsystem = subsystem_of(sysfs, file.st_rdev);
    if (subsystem == "usb") {
        return refused(in_quotes(path) + " is a USB device without a printer interface");
    }
    if (subsystem == "tty") {
        return refused(in_quotes(path) + " is a terminal or serial port, not a USB printer");
    }
    return refused(in_quotes(path) + " is a character device that is not a printer");
}

}  // namespace

std::vector<std::string> stand_in_printer_nodes() {
    std::vector<std::string> nodes;
    const char* value = std::getenv(stand_in_printer_variable);
    if (value == nullptr) {
        return nodes;
    }
    const std::string text = value;
    std::size_t start = 0;
    while (start <= text.size()) {
        // When no colon is left, find returns npos and std::min makes that the text's end; `start`
        // then becomes size + 1 and the loop ends. Empty parts are skipped: "/tmp/a::/tmp/b" gives
        // two nodes.
        const std::size_t end = std::min(text.find(':', start), text.size());
        if (end > start) {
            nodes.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return nodes;
}

UsbPrinterPath examine_usb_printer_path(const std::string& path, const fs::path& sysfs) {
    const std::vector<std::string> stand_ins = stand_in_printer_nodes();
    if (std::find(stand_ins.begin(), stand_ins.end(), path) != stand_ins.end()) {
        UsbPrinterPath stand_in;
        stand_in.kind = UsbPrinterPath::Kind::stand_in;
        return stand_in;
    }
    // Decided by the path's form alone, without ::stat, so the node of an unplugged device is
    // reported as no USB printer there instead of as a missing file.
    if (const UsbAddress address = usb_address_of_device_node(path); address.bus != 0) {
        for (UsbPrinterInterface& printer :
             find_usb_printer_interfaces(sysfs / "bus" / "usb" / "devices")) {
            if (printer.bus == address.bus && printer.address == address.address) {
                UsbPrinterPath device;
                device.kind = UsbPrinterPath::Kind::usb_device;
                device.printer = std::move(printer);
                return device;
            }
        }
        return refused("there is no USB printer at " + in_quotes(path));
    }

    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return refused(in_quotes(path) + " does not exist");
        }
        return refused("cannot examine " + in_quotes(path) + ": " + std::strerror(error));
    }
    switch (file.st_mode & S_IFMT) {
        case S_IFCHR:
            return examine_character_device(path, file, sysfs);
        case S_IFREG:
            return refused(in_quotes(path) + " is a regular file, not a printer");
        case S_IFDIR:
            return refused(in_quotes(path) + " is a directory, not a printer");
        case S_IFBLK:
            return refused(in_quotes(path) +
                           " is a block device (a disk or the like), not a printer");
        case S_IFIFO:
            return refused(in_quotes(path) + " is a FIFO (a named pipe), not a printer");
        case S_IFSOCK:
            return refused(in_quotes(path) + " is a socket, not a printer");
        default:
            return refused(in_quotes(path) + " is not a printer");
    }
}

// Takes the open descriptor, not the path, since the path may lead to another file by the time it
// is opened. File system and inode must both match, as an inode number is unique only within its
// file system. For kinds other than a printer node the answer is false.
bool is_examined_file(int fd, const UsbPrinterPath& examined) {
    struct stat opened {};
    return examined.kind == UsbPrinterPath::Kind::printer_node && ::fstat(fd, &opened) == 0 &&
           opened.st_dev == examined.file_system && opened.st_ino == examined.inode;
}
