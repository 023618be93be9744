// How the driver library reports problems: its functions return a failure value and
// keep the words for uniLastError. A library prints nothing: the program that loads it
// decides what a person sees.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tavrolink {

// A failure inside the library, described for the operator. The exported functions
// catch it, keep its words and return their failure value.
class DriverFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a user refused a USB printer's node can do about it. The program's udev rule
// gives the person at the computer access to both kinds of node; without it, udev's
// own rules give them to group lp.
inline constexpr const char* usb_access_advice =
    "the program's USB access rule gives it to whoever is logged in at this computer; where "
    "it is not installed, run sudo usermod -aG lp \"$USER\" and log in again";

// "<what> <path>: <strerror(error)>"
DriverFailure system_failure(std::string_view what, std::string_view path, int error);

// Keeps `text` as this thread's latest problem, what uniLastError gives until the
// thread's next call into the library: a failure's words, or a note on a call that
// still did its job (a close that had to drop bytes).
void report_problem(std::string_view text) noexcept;
// Forgets this thread's latest problem, as each call into the library begins.
void clear_problem() noexcept;
const std::string& latest_problem() noexcept;

}  // namespace tavrolink
