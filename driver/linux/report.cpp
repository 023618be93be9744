#include "report.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sigpipe_block.hpp"

namespace tavrolink {

DriverFailure system_failure(std::string_view what, std::string_view path, int error) {
    return DriverFailure(std::string(what) + " " + std::string(path) + ": " + std::strerror(error));
}

void report_problem(std::string_view text) {
    const std::string line = "Tavrolink: " + std::string(text) + "\n";
    const int saved_errno = errno;
    // A standard error with no reader must not end the host program.
    const SigpipeBlock no_sigpipe;
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    errno = saved_errno;
}

}  // namespace tavrolink
