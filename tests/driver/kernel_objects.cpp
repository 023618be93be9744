/*
 * Wraps pseudo-terminals, temporary folders and a redirected standard error in objects that create
 * the kernel resource in the constructor and release it in the destructor. Reads from a
 * pseudo-terminal go through one loop bounded by a byte count and a deadline, run directly or on
 * another thread.
 */
#include "kernel_objects.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

// The deadline is fixed once, so trickling input cannot stretch the wait. The result is shorter
// than count after a timeout, end of file or read error, and can be longer, since a read takes
// whatever is there.
std::string read_from(int fd, std::size_t count, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::string received;
    char buffer[65536];
    while (received.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd ready{fd, POLLIN, 0};
        // A timeout or an interrupting signal goes back to the deadline check instead of ending
        // the read.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
}

// The future's destructor blocks until the thread ends, so fd must stay open until then.
std::future<std::string> read_meanwhile(int fd, std::size_t count) {
    return std::async(std::launch::async, read_from, fd, count, std::chrono::seconds(10));
}

PseudoTerminal::PseudoTerminal() {
    char name[256];
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        fail("openpty");
    }
    slave_path_ = name;
}

PseudoTerminal::~PseudoTerminal() {
    hang_up();
    if (slave_ >= 0) {
        ::close(slave_);
    }
}

std::string PseudoTerminal::read(std::size_t count, std::chrono::milliseconds wait) {
    return read_from(master_, count, wait);
}

std::future<std::string> PseudoTerminal::read_meanwhile(std::size_t count) {
    return ::read_meanwhile(master_, count);
}

void PseudoTerminal::hang_up() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrolink-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        fail("mkdtemp");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

CapturedStderr::CapturedStderr() {
    char name[] = "/tmp/tavrolink-stderr-XXXXXX";
    file_ = mkstemp(name);
    if (file_ < 0) {
        fail("mkstemp");
    }
    // The open descriptor keeps the file alive without its name, so nothing stays behind.
    unlink(name);
    saved_ = dup(STDERR_FILENO);
    dup2(file_, STDERR_FILENO);
}

CapturedStderr::~CapturedStderr() {
    dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    ::close(file_);
}

std::string CapturedStderr::text() const {
    std::string text;
    char buffer[4096];
    ssize_t n;
    off_t offset = 0;
    // pread leaves the file offset alone; descriptor 2 shares it, and moving it would misplace
    // later output.
    while ((n = pread(file_, buffer, sizeof buffer, offset)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
        offset += n;
    }
    return text;
}
