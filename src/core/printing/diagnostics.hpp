// Diagnostic lines on standard output: a fixed text, one blank, a value, a line end.
#pragma once

#include <string_view>

// Flushed at once, so that a pipe or a log sees each line as it happens.
void write_diagnostic_line(std::string_view text, std::string_view value);
// A line of fixed text alone ("Send succeed").
void write_diagnostic_line(std::string_view text);

// Whether the lines are written: always by a window; the command line's --quiet
// leaves them out, so that its standard output holds the result lines alone. For the
// whole process, since a send cycle may run on a thread of its own.
void show_diagnostic_lines(bool shown);
