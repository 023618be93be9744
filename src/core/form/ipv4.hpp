// IPv4 addresses and netmasks as the form writes them: four decimal numbers 0-255
// with dots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// No blanks, no signs, no empty part, at most three digits a part. Each part is read
// as decimal, a leading zero included.
std::optional<std::uint32_t> parse_ipv4(std::string_view text);
// True when a part of more than one digit starts with 0 ("192.168.010.1"): many
// systems read such a part as octal (010 = 8), others refuse the address.
bool has_leading_zero(std::string_view text);
std::string dotted(std::uint32_t address);

// Ones, then zeros.
bool is_contiguous(std::uint32_t mask);
int prefix_length(std::uint32_t mask);
// The network an address lies in, as "192.168.1.0/24".
std::string network_of(std::uint32_t address, std::uint32_t mask);

// The same address: as numbers where both are addresses, else as text.
bool same_address(const std::string& a, const std::string& b);
