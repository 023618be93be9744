// Splitting a fuzzer's bytes into the values a target needs, and the check that
// stops the run with a finding when a property does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// The bytes as text cut at each `separator` (0xFF by default: it never occurs in
// UTF-8, so a value's own bytes are left whole).
inline std::vector<std::string> split_input(const std::uint8_t* data, std::size_t size,
                                            char separator = '\xFF') {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (static_cast<char>(data[i]) == separator) {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(data[i]);
        }
    }
    return parts;
}

// A property that does not hold: libFuzzer keeps the input as a finding.
#define PROPERTY(condition)                                                                    \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "property does not hold: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                            \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
