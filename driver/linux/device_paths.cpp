/*
 * Maps a serial port name to a device path by its text alone, without touching the file system,
 * and lists the printer nodes to try.
 */
#include "device_paths.hpp"

#include <algorithm>
#include <cctype>

#include "report.hpp"

namespace tavrolink {

namespace {

bool starts_with_com(std::string_view name) {
    // At least one digit must follow: "COM" and "COM1a" count as plain names under /dev/.
    return name.size() > 3 && std::toupper(static_cast<unsigned char>(name[0])) == 'C' &&
           std::toupper(static_cast<unsigned char>(name[1])) == 'O' &&
           std::toupper(static_cast<unsigned char>(name[2])) == 'M' &&
           std::all_of(name.begin() + 3, name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::string serial_device_path(std::string_view comName) {
    const std::string quoted = std::string("\"").append(comName).append("\"");
    if (comName.empty()) {
        throw DriverFailure("an empty serial port name was given");
    }
    // Comes before the branches, so absolute paths are held to it too.
    if (comName.find("..") != std::string_view::npos) {
        throw DriverFailure("the serial port name " + quoted + " is refused: it holds \"..\"");
    }
    if (starts_with_com(comName)) {
        const std::string_view digits = comName.substr(3);
        // Three digits at most keep std::stoi in range; "COM01" and "COM1000" become 0, which the
        // next check refuses.
        const int number =
            digits.size() <= 3 && digits[0] != '0' ? std::stoi(std::string(digits)) : 0;
        if (number < 1 || number > 256) {
            throw DriverFailure("there is no serial port " + quoted +
                                ": COM1 ... COM256 stand for /dev/ttyS0 ... /dev/ttyS255");
        }
        // "COM3" gives /dev/ttyS2.
        return "/dev/ttyS" + std::to_string(number - 1);
    }
    if (comName.front() == '/') {
        return std::string(comName);
    }
    return "/dev/" + std::string(comName);
}

std::vector<std::string> usb_printer_paths() {
    std::vector<std::string> paths;
    // The caller keeps the first node that opens, so the lowest number wins.
    for (int index = 0; index < 16; ++index) {
        paths.push_back("/dev/usb/lp" + std::to_string(index));
    }
    return paths;
}

}  // namespace tavrolink
