// This computer's own IPv4 addresses, as its network interfaces hold them. One
// implementation file per platform (local_addresses_posix.cpp with getifaddrs,
// local_addresses_windows.cpp with GetAdaptersAddresses).
#pragma once

#include <cstdint>
#include <vector>

struct InterfaceAddress {
    // Host order.
    std::uint32_t address = 0;
    std::uint32_t mask = 0;
};

// The addresses of the interfaces that are up, loopback interfaces left out: an
// address on loopback reaches nothing beyond this computer.
std::vector<InterfaceAddress> local_ipv4_addresses();
