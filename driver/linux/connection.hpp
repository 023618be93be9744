// One open printer device: a USB printer node, a serial port, or any file named by
// TAVROLINK_USB_DEVICE. Owns the file descriptor.
//
// A write fails only when the device has taken no byte for 5 s; each byte it takes
// starts the 5 s again, so a slow printer that keeps taking bytes is never cut off.
// On a printer node (anything but a terminal) the kernel's printer-class driver takes
// a non-blocking write at once and reports POLLOUT only when the transfer is done, so
// a write returns only then, and only when the printer's status shows nothing wrong.
#pragma once

#include <termios.h>

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

namespace tavrolink {

class Connection {
  public:
    // Takes over `fd`. `original_settings` are a terminal's settings to restore on
    // finish; `exclusive` says that the terminal was made exclusive (TIOCEXCL).
    Connection(int fd, std::string path, std::optional<termios> original_settings, bool exclusive);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Writes every byte and, on a printer node, waits until the printer has taken
    // them; throws DriverFailure saying why not.
    void write_all(const char* bytes, std::size_t count);

    // Waits for a write in progress on another thread to end, then, while the
    // output keeps moving, until what was written has left the computer, and puts
    // back a terminal's original settings. Never throws; problems are reported.
    void finish();

    const std::string& path() const { return path_; }

  private:
    void wait_until_printer_took_write();
    void wait_until_terminal_sent();
    void wait_until_printer_took_data();

    int fd_;
    std::string path_;
    std::optional<termios> original_settings_;
    bool exclusive_;
    // Held by a write from start to end, and by finish.
    std::mutex in_use_;
};

}  // namespace tavrolink
