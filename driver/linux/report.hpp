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

// "<what> <path>: <strerror(error)>"
DriverFailure system_failure(std::string_view what, std::string_view path, int error);

// Writes "Tavrolink: <text>" and a line end to standard error in one write.
void report_problem(std::string_view text);

}  // namespace tavrolink
