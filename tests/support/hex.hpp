// Bytes as lower-case hex digits, the form the recording library logs them in.
#pragma once

#include <cstdio>
#include <string>

inline std::string hex(const std::string& bytes) {
    std::string text;
    char digits[3];
    for (const char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
        text += digits;
    }
    return text;
}
