// Diagnostic lines on standard output: a fixed text, one blank, a value, a line end.
#pragma once

#include <string_view>

// Flushed at once, so that a pipe or a log sees each line as it happens.
void write_diagnostic_line(std::string_view text, std::string_view value);
