/*
 * Checks how the driver library turns a serial port name into a path under /dev and a baud rate
 * into a termios constant. Both functions refuse bad input by throwing DriverFailure, not by a
 * special return value.
 */
#include "device_paths.hpp"

#include <gtest/gtest.h>

#include "report.hpp"
#include "serial_port.hpp"

namespace {

using tavrolink::DriverFailure;
using tavrolink::serial_device_path;

// COM names count from 1 and the device files from 0, in either letter case: Com10 is ttyS9.
TEST(SerialDevicePath, NamesMapToDeviceFiles) {
    const std::pair<const char*, const char*> cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"com2", "/dev/ttyS1"},
        {"Com10", "/dev/ttyS9"},
        {"COM256", "/dev/ttyS255"},
        {"ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/ttyACM3", "/dev/ttyACM3"},
        {"serial/by-id/usb-x", "/dev/serial/by-id/usb-x"},
        {"COMX", "/dev/COMX"},
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(serial_device_path(name), path) << name;
    }
}

TEST(SerialDevicePath, RefusedNames) {
    // A leading zero is refused like a number outside 1 to 256, and so is ".." even inside a name.
    for (const char* name : {"", "COM0", "COM257", "COM01", "COM9999", "../etc/passwd",
                             "/dev/../etc/shadow", "ttyS0/..", "tty..S0"}) {
        EXPECT_THROW(serial_device_path(name), DriverFailure) << name;
    }
}

TEST(SerialSpeed, StandardRatesOnlyNeverRounded) {
    EXPECT_EQ(tavrolink::speed_code(19200), B19200);
    EXPECT_EQ(tavrolink::speed_code(115200), B115200);
    EXPECT_EQ(tavrolink::speed_code(4000000), B4000000);
    for (const int rate : {0, -9600, 19201, 12345, 250000, 2147483647}) {
        EXPECT_THROW(tavrolink::speed_code(rate), DriverFailure) << rate;
    }
}

}  // namespace
