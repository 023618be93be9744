#include "form/ipv4.hpp"

#include <algorithm>

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
    std::uint32_t address = 0;
    std::size_t start = 0;
    for (int part_index = 0; part_index < 4; ++part_index) {
        // The last part runs to the end of the text, so a fourth dot lands inside it and fails the
        // length or digit check.
        const std::size_t end = part_index < 3 ? text.find('.', start) : text.size();
        if (end == std::string_view::npos || end == start || end - start > 3) {
            return std::nullopt;
        }
        std::uint32_t part = 0;
        for (std::size_t index = start; index < end; ++index) {
            if (text[index] < '0' || text[index] > '9') {
                return std::nullopt;
            }
            part = part * 10 + static_cast<std::uint32_t>(text[index] - '0');
        }
        if (part > 255) {
            return std::nullopt;
        }
        address = (address << 8) | part;
        start = end + 1;
    }
    return address;
}

bool has_leading_zero(std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('.', start), text.size());
        if (end - start > 1 && text[start] == '0') {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string dotted(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

bool is_contiguous(std::uint32_t mask) {
    // The complement plus one is a power of two.
    const std::uint32_t hosts = ~mask;
    return (hosts & (hosts + 1)) == 0;
}

int prefix_length(std::uint32_t mask) {
    int length = 0;
    // Counts the leading ones only, so the result describes the whole mask only if it is
    // contiguous.
    for (std::uint32_t bit = 0x80000000U; bit != 0 && (mask & bit) != 0; bit >>= 1) {
        ++length;
    }
    return length;
}

std::string network_of(std::uint32_t address, std::uint32_t mask) {
    return dotted(address & mask) + "/" + std::to_string(prefix_length(mask));
}

bool same_address(const std::string& a, const std::string& b) {
    const auto first = parse_ipv4(a);
    const auto second = parse_ipv4(b);
    return first && second ? *first == *second : a == b;
}
