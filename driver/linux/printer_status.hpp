// What a USB printer's port status byte (LPGETSTATUS) says is wrong with it.
#pragma once

#include <optional>
#include <string>

namespace tavrolink {

// "the printer is out of paper", "the printer is offline", "the printer reports an
// error", or nullopt when the status shows nothing wrong.
std::optional<std::string> printer_status_problem(int status);

}  // namespace tavrolink
