// A printer reached through a device file: a USB printer node, a serial port, or a
// stand-in that the test hook names. Owns the file descriptor.
//
// On a printer node (anything but a terminal) the kernel's printer-class driver takes
// a non-blocking write at once and reports POLLOUT only when the transfer is done, so
// a write returns only then, and only when the printer's status shows nothing wrong.
#pragma once

#include <termios.h>

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "connection.hpp"

namespace tavrolink {

class NodeConnection final : public Connection {
  public:
    // Takes over `fd`. `original_settings` are a terminal's settings to restore on
    // finish; `exclusive` says that the terminal was made exclusive (TIOCEXCL).
    NodeConnection(int fd, std::string path, std::optional<termios> original_settings,
                   bool exclusive);
    ~NodeConnection() override;

    // On a printer node, also waits until the printer has taken the bytes.
    void write_all(const char* bytes, std::size_t count) override;

    // Also waits, while the output keeps moving, until what was written has left
    // the computer, and puts back a terminal's original settings.
    void finish() override;

    const std::string& path() const override { return path_; }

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
