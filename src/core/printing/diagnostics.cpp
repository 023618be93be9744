/*
 * Writes lines to standard output behind one process-wide switch, which both overloads read before
 * each line.
 */
#include "printing/diagnostics.hpp"

#include <atomic>
#include <iostream>

namespace {

// Atomic, so one thread may set it while another writes.
std::atomic<bool> lines_shown{true};

}  // namespace

void write_diagnostic_line(std::string_view text, std::string_view value) {
    if (lines_shown) {
        std::cout << text << ' ' << value << std::endl;
    }
}

void write_diagnostic_line(std::string_view text) {
    if (lines_shown) {
        std::cout << text << std::endl;
    }
}

void show_diagnostic_lines(bool shown) {
    lines_shown = shown;
}
