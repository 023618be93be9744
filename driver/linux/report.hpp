// How the driver library reports problems: one line on standard error that begins
// "Tavrolink:", since its four functions can only return a number.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tavrolink {

// A failure inside the library, described for the operator. The exported functions
// catch it, report it and return their failure value.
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

// Writes "Tavrolink: <text>" and a line end to standard error in one write.
void report_problem(std::string_view text);

}  // namespace tavrolink
