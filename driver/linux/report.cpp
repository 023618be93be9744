/*
 * Words system errors as DriverFailure and keeps each thread's latest problem apart from the
 * others'.
 */
#include "report.hpp"

#include <cstring>

namespace tavrolink {

namespace {

thread_local std::string latest;

}  // namespace

DriverFailure system_failure(std::string_view what, std::string_view path, int error) {
    return DriverFailure(std::string(what) + " " + std::string(path) + ": " + std::strerror(error));
}

void report_problem(std::string_view text) noexcept {
    try {
        latest = text;
    } catch (...) {
        // The copy can run out of memory; stale words would describe another call.
        latest.clear();
    }
}

void clear_problem() noexcept {
    latest.clear();
}

const std::string& latest_problem() noexcept {
    return latest;
}

}  // namespace tavrolink
