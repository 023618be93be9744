// One open printer device: a USB printer node, a serial port, or any file named by
// TAVROLINK_USB_DEVICE. Owns the file descriptor.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tavrolink {

class Connection {
  public:
    // Takes over `fd`. `bits_per_second` is 0 where the speed is not known.
    // `original_settings` are a terminal's settings to restore on finish;
    // `exclusive` says that the terminal was made exclusive (TIOCEXCL).
    Connection(int fd, std::string path, std::int32_t bits_per_second,
               std::optional<termios> original_settings, bool exclusive);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Writes every byte, or throws DriverFailure. The deadline is 5 s plus the time
    // the bytes need at the port's speed, 10 bits a byte.
    void write_all(const char* bytes, std::size_t count);

    // Waits, within a bound, until what was written has left the computer, then puts
    // back a terminal's original settings. Never throws; problems are reported.
    void finish();

    const std::string& path() const { return path_; }

  private:
    void wait_until_terminal_sent();
    void wait_until_printer_took_data();

    int fd_;
    std::string path_;
    std::int32_t bits_per_second_;
    std::optional<termios> original_settings_;
    bool exclusive_;
};

}  // namespace tavrolink
