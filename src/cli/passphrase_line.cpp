/*
 * Reads one line and strips only what surrounds the passphrase.
 */
#include "passphrase_line.hpp"

#include <string_view>

std::string passphrase_line(std::istream& in) {
    std::string line;
    std::getline(in, line);
    // Reaching the end means no LF followed, so a final CR stays.
    if (!in.eof() && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (std::string_view(line).substr(0, byte_order_mark.size()) == byte_order_mark) {
        line.erase(0, byte_order_mark.size());
    }
    return line;
}
