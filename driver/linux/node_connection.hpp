// A printer reached through a device file: a USB printer node, a serial port, or a
// stand-in that the test hook names. Owns the file descriptor.
//
// On a printer node (anything but a terminal) the kernel's printer-class driver tells
// whether a transfer went through, or ended with an error, only to a write that waits
// for it, so each transfer is one blocking write, interrupted when the printer has
// taken nothing for 5 s. On a terminal a write returns once the bytes have left: the
// kernel's output queue and then the port's own buffer drained; where the port's modem
// lines then show no device, the write still counts, with a note for uniLastError.
#pragma once

#include <termios.h>

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

#include "bounded_call.hpp"
#include "connection.hpp"
#include "report.hpp"

namespace tavrolink {

class NodeConnection final : public Connection {
  public:
    // Takes over `fd`. `original_settings` are a terminal's settings to restore on
    // finish; `exclusive` says that the terminal was made exclusive (TIOCEXCL).
    NodeConnection(int fd, std::string path, std::optional<termios> original_settings,
                   bool exclusive);
    ~NodeConnection() override;

    void write_all(const char* bytes, std::size_t count) override;

    // On a terminal, drains what is left (drops it after a failed write) before it
    // puts the original settings back.
    void finish() override;

    const std::string& path() const override { return path_; }

  private:
    void write_to_terminal(const char* bytes, std::size_t count);
    void write_to_printer_node(const char* bytes, std::size_t count);
    void finish_terminal();
    DriverFailure why_not_taken(const BoundedCall& written, std::size_t done,
                                std::size_t count) const;
    void wait_until_printer_took_data();
    std::string taken(std::size_t done, std::size_t count) const;

    int fd_;
    std::string path_;
    std::optional<termios> original_settings_;
    bool exclusive_;
    // A write failed: what it left in a terminal's queue is dropped, not waited for.
    bool write_failed_ = false;
    // Held by a write from start to end, and by finish.
    std::mutex in_use_;
};

}  // namespace tavrolink
