#include "connection.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "report.hpp"
#include "serial_port.hpp"

namespace tavrolink {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

Clock::duration time_on_the_line(std::size_t bytes, std::int32_t bits_per_second) {
    if (bits_per_second <= 0) {
        return Clock::duration::zero();
    }
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
        static_cast<double>(bytes) * 10.0 / static_cast<double>(bits_per_second)));
}

int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1000));
}

// A write to a pipe whose reader has gone raises SIGPIPE, which would end the
// host program. While this lives the signal is blocked in this thread, and one
// raised by our write is taken off again, so the write fails with EPIPE instead.
class SigpipeBlock {
  public:
    SigpipeBlock() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        was_pending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_mask_);
    }
    ~SigpipeBlock() {
        sigset_t pending;
        sigpending(&pending);
        if (!was_pending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec no_wait{0, 0};
            sigtimedwait(&pipe_, nullptr, &no_wait);
        }
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

  private:
    sigset_t pipe_;
    sigset_t old_mask_;
    bool was_pending_ = false;
};

}  // namespace

Connection::Connection(int fd, std::string path, std::int32_t bits_per_second,
                       std::optional<termios> original_settings, bool exclusive)
    : fd_(fd),
      path_(std::move(path)),
      bits_per_second_(bits_per_second),
      original_settings_(original_settings),
      exclusive_(exclusive) {}

Connection::~Connection() {
    ::close(fd_);
}

void Connection::write_all(const char* bytes, std::size_t count) {
    const Clock::time_point deadline =
        Clock::now() + 5s + time_on_the_line(count, bits_per_second_);
    const SigpipeBlock no_sigpipe;
    std::size_t done = 0;
    while (done < count) {
        if (Clock::now() >= deadline) {
            throw DriverFailure("timed out writing to " + path_ + ": " + std::to_string(done) +
                                " of " + std::to_string(count) + " bytes were taken");
        }
        pollfd ready{fd_, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, milliseconds_until(deadline));
        if (polled < 0 && errno != EINTR) {
            throw system_failure("cannot wait for", path_, errno);
        }
        if (polled <= 0) {
            continue;
        }
        if ((ready.revents & POLLOUT) == 0) {
            throw DriverFailure("the printer at " + path_ + " hung up or was unplugged");
        }
        const ssize_t written = ::write(fd_, bytes + done, count - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
            throw system_failure("cannot write to", path_, errno);
        }
    }
}

void Connection::finish() {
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
void Connection::wait_until_terminal_sent() {
    int queued = 0;
    if (ioctl(fd_, TIOCOUTQ, &queued) != 0) {
        return;
    }
    const Clock::time_point deadline =
        Clock::now() + time_on_the_line(static_cast<std::size_t>(queued), bits_per_second_) + 1s;
    while (queued > 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        if (ioctl(fd_, TIOCOUTQ, &queued) != 0) {
            return;
        }
    }
    if (queued > 0) {
        report_problem(std::to_string(queued) + " bytes could not be sent to " + path_ +
                       " and were dropped");
        tcflush(fd_, TCOFLUSH);
    }
}

// The printer-class driver takes a non-blocking write at once and cancels it on
// close; it reports POLLOUT once the transfer is done.
void Connection::wait_until_printer_took_data() {
    const Clock::time_point deadline = Clock::now() + 5s;
    while (true) {
        pollfd ready{fd_, POLLOUT, 0};
        const int polled = ::poll(&ready, 1, milliseconds_until(deadline));
        if (polled > 0 || (polled < 0 && errno != EINTR)) {
            return;
        }
        if (Clock::now() >= deadline) {
            report_problem("the printer at " + path_ +
                           " had not taken all data after 5 s; closing anyway");
            return;
        }
    }
}

}  // namespace tavrolink
