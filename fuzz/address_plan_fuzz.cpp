// The command line's address plan for a row of printers, against a plan worked out
// here on its own (addresses read with sscanf and written with inet_ntop): whether it
// is accepted, and which address each printer gets, the first of a counted-up row
// included. An accepted plan never gives two printers one address.
#include <arpa/inet.h>

#include <cstdio>
#include <optional>

#include "click/address_plan.hpp"
#include "fuzz_input.hpp"

namespace {

// Four decimal parts of one to three digits, each at most 255; leading zeros are
// read as decimal, as the form reads them.
std::optional<std::uint32_t> read_address(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    char parts[4][4] = {};
    int consumed = -1;
    if (std::sscanf(text.c_str(), "%3[0-9].%3[0-9].%3[0-9].%3[0-9]%n", parts[0], parts[1], parts[2],
                    parts[3], &consumed) != 4 ||
        consumed != static_cast<int>(text.size())) {
        return std::nullopt;
    }
    std::uint32_t address = 0;
    for (const char* part : parts) {
        const unsigned long value = std::strtoul(part, nullptr, 10);
        if (value > 255) {
            return std::nullopt;
        }
        address = address << 8 | static_cast<std::uint32_t>(value);
    }
    return address;
}

std::string written(std::uint32_t address) {
    in_addr binary{htonl(address)};
    char text[INET_ADDRSTRLEN] = {};
    PROPERTY(inet_ntop(AF_INET, &binary, text, sizeof text) != nullptr);
    return text;
}

bool same(const std::string& a, const std::string& b) {
    const auto first = read_address(a);
    const auto second = read_address(b);
    return first && second ? *first == *second : a == b;
}

// The addresses the printers must get, or nothing when the plan must be refused.
std::optional<std::vector<std::string>> expected_plan(std::size_t printers,
                                                      const std::vector<std::string>& ips,
                                                      bool consecutive, const std::string& netmask,
                                                      const std::string& gateway) {
    if (!consecutive) {
        if (ips.size() != printers) {
            return std::nullopt;
        }
        for (std::size_t a = 0; a < ips.size(); ++a) {
            for (std::size_t b = a + 1; b < ips.size(); ++b) {
                if (same(ips[a], ips[b])) {
                    return std::nullopt;
                }
            }
        }
        return ips;
    }
    const auto first = read_address(ips.front());
    const auto mask = read_address(netmask);
    if (ips.size() != 1 || !first || !mask) {
        return std::nullopt;
    }
    // A netmask is a run of ones from the top: as many as it has ones in all.
    const int ones = __builtin_popcount(*mask);
    if (ones == 0 || *mask != ~std::uint32_t{0} << (32 - ones)) {
        return std::nullopt;
    }
    const std::uint64_t last_in_network = (*first & *mask) | ~*mask;
    const auto gateway_address = read_address(gateway);
    std::vector<std::string> addresses{ips.front()};
    for (std::size_t i = 1; i < printers; ++i) {
        const std::uint64_t next = std::uint64_t{*first} + i;
        if (next > last_in_network || (next == last_in_network && ones < 31) ||
            (gateway_address && next == *gateway_address)) {
            return std::nullopt;
        }
        addresses.push_back(written(static_cast<std::uint32_t>(next)));
    }
    return addresses;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t printer_count = 1 + data[0] % 8;
    const bool consecutive = (data[1] & 1) != 0;
    std::vector<std::string> parts = split_input(data + 2, size - 2);
    parts.resize(std::max<std::size_t>(parts.size(), 3));
    const std::string netmask = parts[0];
    const std::string gateway = parts[1];
    const std::vector<std::string> ips(parts.begin() + 2, parts.end());
    std::vector<PrinterChoice> printers;
    for (std::size_t i = 0; i < printer_count; ++i) {
        printers.push_back(PrinterChoice::usb_device("/dev/usb/lp" + std::to_string(i)));
    }

    const AddressPlan plan = plan_addresses(printers, ips, consecutive, netmask, gateway);
    const auto expected = expected_plan(printer_count, ips, consecutive, netmask, gateway);
    PROPERTY(plan.error.empty() == expected.has_value());
    if (!expected) {
        PROPERTY(plan.sends.empty());
        return 0;
    }
    PROPERTY(plan.sends.size() == printers.size());
    for (std::size_t a = 0; a < plan.sends.size(); ++a) {
        PROPERTY(plan.sends[a].printer.name == printers[a].name);
        PROPERTY(plan.sends[a].ip == (*expected)[a]);
        for (std::size_t b = a + 1; b < plan.sends.size(); ++b) {
            PROPERTY(!same(plan.sends[a].ip, plan.sends[b].ip));
        }
    }
    return 0;
}
