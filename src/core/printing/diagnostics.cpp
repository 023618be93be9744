#include "printing/diagnostics.hpp"

#include <iostream>

void write_diagnostic_line(std::string_view text, std::string_view value) {
    std::cout << text << ' ' << value << std::endl;
}
