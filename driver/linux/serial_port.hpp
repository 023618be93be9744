// Terminal settings for printer ports.
//
// A port is put in raw mode, 8 data bits, no parity, one stop bit, no hardware or
// software flow control, receiver on and modem lines ignored, so that every byte
// reaches the printer unchanged. The kernel may accept a tcsetattr while taking
// only some of the settings, so they are read back and compared. The original
// settings are kept and restored when the port is released, once what was written
// has left: the kernel's output queue first, then the port's own buffer (a UART's
// FIFO, a USB adapter's memory), which only tcdrain waits for.
//
//   speed_code        the termios code for a rate, from an explicit table
//   configure_raw     sets raw 8N1 at a speed and checks that it took
//   drain_output      waits, within bounds, until what was written has left
//   restore_settings  puts back the settings the port had when it was opened
//   no_device_seen    what the modem lines say of the far end, once the bytes left
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tavrolink {

// The code for a standard rate in bits per second. Throws DriverFailure for any
// other rate: a printer set to a neighbouring rate would receive garbage.
speed_t speed_code(std::int32_t baudrate);

// The rate in bits per second of a termios speed code, or 0 if it is none of ours.
std::int32_t bits_per_second(speed_t code);

// Raw 8N1 without flow control at `speed`, or at the port's current speed when
// `speed` is B0. Returns the settings the port had before.
termios configure_raw(int fd, const std::string& path, speed_t speed);

// Waits while the kernel's output queue (TIOCOUTQ) keeps shrinking, giving up
// `stall_limit` after it last shrank, then for the port's own buffer (tcdrain, given
// as long again). Throws DriverFailure when the port stalls, hangs up or fails.
void drain_output(int fd, const std::string& path, std::chrono::milliseconds stall_limit);

void restore_settings(int fd, const termios& original);

// The port's modem lines (TIOCMGET), or nullopt where it has none to read: a
// pseudo-terminal, an adapter without them (the ioctl fails).
std::optional<int> modem_lines(int fd);

// A note for the operator when the modem lines show no device at all (DSR, CTS and
// DCD off): most often no cable, or a printer switched off. Nothing where a line is
// on, or where the port cannot show its lines: a three-wire cable leaves them off
// too, so this never fails a write, it only says what the port sees.
std::optional<std::string> no_device_seen(const std::string& path, std::optional<int> lines);

}  // namespace tavrolink
