// IPv4 addresses and netmasks as the form writes them: four decimal numbers 0-255
// with dots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// No blanks, no signs, no empty part, at most three digits a part.
std::optional<std::uint32_t> parse_ipv4(std::string_view text);
std::string dotted(std::uint32_t address);

// Ones, then zeros.
bool is_contiguous(std::uint32_t mask);
int prefix_length(std::uint32_t mask);

// The same address: as numbers where both are addresses, else as text.
bool same_address(const std::string& a, const std::string& b);
