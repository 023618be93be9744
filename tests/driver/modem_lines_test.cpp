// What a serial port's modem lines say of its far end once the bytes have left.
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kernel_objects.hpp"
#include "serial_port.hpp"

namespace {

TEST(ModemLinesTest, OnlyAllThreeLinesOffShowNoDevice) {
    const std::string none =
        "No device shows on /dev/ttyS0 (its DSR, CTS and DCD lines are off): check the cable "
        "and that the printer is switched on.";
    struct Case {
        std::optional<int> lines;
        std::optional<std::string> note;
    };
    for (const Case& c : {
             Case{0, none},
             // Our own outputs say nothing of the far end.
             Case{TIOCM_DTR | TIOCM_RTS, none},
             Case{TIOCM_DSR, std::nullopt},
             Case{TIOCM_CTS, std::nullopt},
             Case{TIOCM_CAR, std::nullopt},
             Case{TIOCM_RNG, none},
             Case{TIOCM_DSR | TIOCM_CTS | TIOCM_CAR | TIOCM_DTR, std::nullopt},
             // A port that cannot show its lines cannot tell: nothing is said.
             Case{std::nullopt, std::nullopt},
         }) {
        EXPECT_EQ(tavrolink::no_device_seen("/dev/ttyS0", c.lines), c.note)
            << (c.lines ? *c.lines : -1);
    }
}

// A pseudo-terminal has no modem lines: TIOCMGET fails on it (ENOTTY or EINVAL, by
// kernel), which reads as "cannot tell", on either side.
TEST(ModemLinesTest, APseudoTerminalHasNoLinesToRead) {
    const PseudoTerminal port;
    EXPECT_EQ(tavrolink::modem_lines(port.slave()), std::nullopt);
    EXPECT_EQ(tavrolink::modem_lines(port.master()), std::nullopt);
    EXPECT_EQ(tavrolink::no_device_seen(port.slave_path(), tavrolink::modem_lines(port.slave())),
              std::nullopt);
}

}  // namespace
