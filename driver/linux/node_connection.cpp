#include "node_connection.hpp"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "bounded_call.hpp"
#include "printer_status.hpp"
#include "report.hpp"
#include "serial_port.hpp"
#include "sigpipe_block.hpp"

namespace tavrolink {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a device may take no byte before it counts as stalled.
constexpr std::chrono::milliseconds stall_limit = 5s;

// The kernel's printer-class driver moves at most this much in one transfer, so a
// write of no more is one transfer, and each one that returns is progress.
constexpr std::size_t transfer_size = 8192;

int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000));
}

enum class Readiness { writable, timed_out, hung_up };

// POLLOUT on fd before `give_up`. POLLHUP or POLLERR come with POLLOUT when a printer
// is unplugged (its transfer ends, so the node is writable again): they win.
Readiness wait_for_pollout(int fd, const std::string& path, Clock::time_point give_up) {
    while (true) {
        pollfd ready{fd, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, milliseconds_until(give_up));
        if (polled < 0 && errno != EINTR) {
            throw system_failure("cannot wait for", path, errno);
        }
        if (polled > 0) {
            return (ready.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 ? Readiness::hung_up
                                                                         : Readiness::writable;
        }
        if (Clock::now() >= give_up) {
            return Readiness::timed_out;
        }
    }
}

void make_blocking(int fd, const std::string& path) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw system_failure("cannot prepare", path, errno);
    }
}

}  // namespace

NodeConnection::NodeConnection(int fd, std::string path, std::optional<termios> original_settings,
                               bool exclusive)
    : fd_(fd),
      path_(std::move(path)),
      original_settings_(original_settings),
      exclusive_(exclusive) {}

NodeConnection::~NodeConnection() {
    ::close(fd_);
}

std::string NodeConnection::taken(std::size_t done, std::size_t count) const {
    return ": " + std::to_string(done) + " of " + std::to_string(count) + " bytes were taken";
}

void NodeConnection::write_all(const char* bytes, std::size_t count) {
    const std::lock_guard writing(in_use_);
    const SigpipeBlock no_sigpipe;
    try {
        if (original_settings_) {
            write_to_terminal(bytes, count);
        } else {
            write_to_printer_node(bytes, count);
        }
    } catch (...) {
        write_failed_ = true;
        throw;
    }
}

// A terminal takes a write into its output queue; the bytes have left once the queue
// and then the port's own buffer are empty.
void NodeConnection::write_to_terminal(const char* bytes, std::size_t count) {
    std::size_t done = 0;
    Clock::time_point last_progress = Clock::now();
    while (done < count) {
        switch (wait_for_pollout(fd_, path_, last_progress + stall_limit)) {
            case Readiness::timed_out:
                throw DriverFailure("the printer at " + path_ + " took no data for 5 s" +
                                    taken(done, count));
            case Readiness::hung_up:
                throw DriverFailure("the printer at " + path_ + " hung up or was unplugged" +
                                    taken(done, count));
            case Readiness::writable:
                break;
        }
        const ssize_t written = ::write(fd_, bytes + done, count - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            last_progress = Clock::now();
        } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
            throw system_failure("cannot write to", path_, errno);
        }
    }
    drain_output(fd_, path_, stall_limit);
    // The bytes have left; whether anything is there to take them, only the modem
    // lines can hint.
    if (const auto note = no_device_seen(path_, modem_lines(fd_))) {
        report_problem(*note);
    }
}

// One blocking write per transfer: the kernel returns it once the printer has the
// bytes, fails it with EIO when the transfer ended with an error and with ENODEV when
// the printer was unplugged. A write the timer interrupts leaves its transfer to the
// close, which cancels it.
void NodeConnection::write_to_printer_node(const char* bytes, std::size_t count) {
    make_blocking(fd_, path_);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t size = std::min(count - done, transfer_size);
        const BoundedCall written =
            call_within(stall_limit, [&] { return ::write(fd_, bytes + done, size); });
        if (written.result > 0) {
            done += static_cast<std::size_t>(written.result);
            continue;
        }
        throw why_not_taken(written, done, count);
    }
}

DriverFailure NodeConnection::why_not_taken(const BoundedCall& written, std::size_t done,
                                            std::size_t count) const {
    if (written.error == ENODEV) {
        return DriverFailure("the printer at " + path_ + " was unplugged" + taken(done, count));
    }
    if (written.result < 0 && written.error != EIO && written.error != EINTR) {
        return system_failure("cannot write to", path_, written.error);
    }
    if (written.error == EINTR && !written.timed_out) {
        return DriverFailure("the write to " + path_ + " was interrupted" + taken(done, count));
    }
    // A transfer that never ended, or ended with an error: the printer's status may
    // say why (a node that has none answers ENOTTY).
    int status = 0;
    if (ioctl(fd_, LPGETSTATUS, &status) != 0) {
        if (errno == ENODEV) {
            return DriverFailure("the printer at " + path_ + " was unplugged" + taken(done, count));
        }
    } else if (const auto problem = printer_status_problem(status)) {
        return DriverFailure(*problem);
    }
    if (written.error == EIO) {
        return DriverFailure("the transfer to the printer at " + path_ + " ended with an error" +
                             taken(done, count));
    }
    return DriverFailure("the printer at " + path_ + " took no data for 5 s" + taken(done, count));
}

void NodeConnection::finish() {
    const std::lock_guard no_write_running(in_use_);
    if (original_settings_) {
        finish_terminal();
    } else {
        wait_until_printer_took_data();
    }
}

// Drained before the settings go back: a change of speed would garble what the port
// still sends. After a failed write, what is left is dropped instead.
void NodeConnection::finish_terminal() {
    std::optional<DriverFailure> problem;
    if (!write_failed_) {
        try {
            drain_output(fd_, path_, stall_limit);
        } catch (const DriverFailure& failure) {
            problem = failure;
        }
    }
    if (write_failed_ || problem) {
        tcflush(fd_, TCOFLUSH);
    }
    restore_settings(fd_, *original_settings_);
    // The flag outlives our descriptor on some terminals (a pty's slave side).
    if (exclusive_) {
        ioctl(fd_, TIOCNXCL);
    }
    if (problem) {
        throw *problem;
    }
}

// A write that gave up left its transfer running; it gets 5 s more to end before the
// close cancels it. (The write has said why it failed.)
void NodeConnection::wait_until_printer_took_data() {
    if (!write_failed_) {
        return;
    }
    try {
        wait_for_pollout(fd_, path_, Clock::now() + stall_limit);
    } catch (const DriverFailure&) {
        // Gone or failing: nothing left to wait for.
    }
}

}  // namespace tavrolink
