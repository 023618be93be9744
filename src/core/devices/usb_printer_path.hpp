// Whether a path given as a USB printer names one (Linux), and which way it is reached.
// The command line asks before it sends anything, and our driver library before it
// opens the path; the library then makes sure that what it opened is the very file
// examined, so that a path changed in between cannot slip through.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devices/usb_printer_interfaces.hpp"

// The test hook: files that stand in for USB printer nodes in tests (pseudo-terminals,
// FIFOs, a FUSE node), separated by ':'. Each is taken as a printer node as it is,
// unexamined; uniOpenUsb opens the first instead of searching. Unset for real use.
inline constexpr const char* stand_in_printer_variable = "TAVROLINK_TEST_PRINTER_NODES";

// The stand-ins the test hook names, in order; none when it is unset.
std::vector<std::string> stand_in_printer_nodes();

struct UsbPrinterPath {
    enum class Kind {
        // The printer-class driver's node (a usbmisc device "lpN"), or a link to one.
        printer_node,
        // A USB device's node, of a device with a printer interface.
        usb_device,
        // A file the test hook names.
        stand_in,
        refused,
    };
    Kind kind = Kind::refused;
    // Why the path is refused, naming it: "'notes.txt' is a regular file, not a printer".
    std::string refusal;
    // usb_device: its printer interface.
    UsbPrinterInterface printer;
    // printer_node: the file examined.
    dev_t file_system = 0;
    ino_t inode = 0;
};

// What `path` is, from the file it names (following links) and sysfs below `sysfs`.
// A "/dev/bus/usb/BBB/DDD" path is taken by its bus and address, as libusb takes it.
UsbPrinterPath examine_usb_printer_path(const std::string& path,
                                        const std::filesystem::path& sysfs = "/sys");

// Whether the open descriptor `fd` is the file that was examined as a printer node.
bool is_examined_file(int fd, const UsbPrinterPath& examined);
