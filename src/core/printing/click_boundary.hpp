// The edge between a window toolkit and a click's handler: what the handler throws is
// described on standard error ("Set Wi-Fi failed: ..."), and the toolkit's event loop
// goes on. No exception may unwind through a toolkit's or the system's frames.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The description of what ended the handler, or nullopt when it returned.
std::optional<std::string> report_click_failures(const std::function<void()>& handler) noexcept;
