#include "node_connection.hpp"

#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "printer_status.hpp"
#include "report.hpp"
#include "serial_port.hpp"
#include "sigpipe_block.hpp"

namespace tavrolink {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a device may take no byte before it counts as stalled.
constexpr Clock::duration stall_limit = 5s;

int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000));
}

// POLLOUT on fd before `give_up`: true when it came, false when time ran out.
bool wait_for_pollout(int fd, const std::string& path, Clock::time_point give_up) {
    while (true) {
        pollfd ready{fd, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, milliseconds_until(give_up));
        if (polled < 0 && errno != EINTR) {
            throw system_failure("cannot wait for", path, errno);
        }
        if (polled > 0) {
            if ((ready.revents & POLLOUT) == 0) {
                throw DriverFailure("the printer at " + path + " hung up or was unplugged");
            }
            return true;
        }
        if (Clock::now() >= give_up) {
            return false;
        }
    }
}

// What the printer's status says is wrong, where the node answers LPGETSTATUS.
std::optional<std::string> status_problem(int fd) {
    int status = 0;
    if (ioctl(fd, LPGETSTATUS, &status) != 0) {
        return std::nullopt;
    }
    return printer_status_problem(status);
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

void NodeConnection::write_all(const char* bytes, std::size_t count) {
    const std::lock_guard writing(in_use_);
    const SigpipeBlock no_sigpipe;
    std::size_t done = 0;
    Clock::time_point last_progress = Clock::now();
    while (done < count) {
        if (!wait_for_pollout(fd_, path_, last_progress + stall_limit)) {
            throw DriverFailure("the printer at " + path_ +
                                " took no data for 5 s: " + std::to_string(done) + " of " +
                                std::to_string(count) + " bytes were taken");
        }
        const ssize_t written = ::write(fd_, bytes + done, count - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            last_progress = Clock::now();
        } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
            throw system_failure("cannot write to", path_, errno);
        }
    }
    if (!original_settings_) {
        wait_until_printer_took_write();
    }
}

// The printer-class driver has queued the last bytes as a transfer, and would
// cancel it on close; POLLOUT says the transfer is done.
void NodeConnection::wait_until_printer_took_write() {
    if (!wait_for_pollout(fd_, path_, Clock::now() + stall_limit)) {
        throw DriverFailure(
            status_problem(fd_).value_or("the printer did not take the data within 5 s"));
    }
    if (const auto problem = status_problem(fd_)) {
        throw DriverFailure(*problem);
    }
}

void NodeConnection::finish() {
    const std::lock_guard no_write_running(in_use_);
    if (original_settings_) {
        wait_until_terminal_sent();
        restore_settings(fd_, *original_settings_);
        // The flag outlives our descriptor on some terminals (a pty's slave side).
        if (exclusive_) {
            ioctl(fd_, TIOCNXCL);
        }
    } else {
        wait_until_printer_took_data();
    }
}

// Not tcdrain: with a stalled line (flow control, a dead port) it can wait forever.
// The output queue is watched instead, for as long as it keeps shrinking.
void NodeConnection::wait_until_terminal_sent() {
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) {
        return;
    }
    Clock::time_point last_shrank = Clock::now();
    while (queued > 0 && Clock::now() - last_shrank < stall_limit) {
        std::this_thread::sleep_for(10ms);
        int now_queued = 0;
        if (ioctl(fd_, TIOCOUTQ, &now_queued) != 0) {
            return;
        }
        if (now_queued < queued) {
            last_shrank = Clock::now();
        }
        queued = now_queued;
    }
    if (queued > 0) {
        report_problem(std::to_string(queued) + " bytes could not be sent to " + path_ +
                       " and were dropped");
        tcflush(fd_, TCOFLUSH);
    }
}

// A write has already waited for its transfer; this bounds the wait for anything
// still queued when a write failed.
void NodeConnection::wait_until_printer_took_data() {
    try {
        if (!wait_for_pollout(fd_, path_, Clock::now() + stall_limit)) {
            report_problem("the printer at " + path_ +
                           " had not taken all data after 5 s; closing anyway");
        }
    } catch (const DriverFailure&) {
        // Unplugged or failing: there is nothing left to wait for.
    }
}

}  // namespace tavrolink
