// One look for a device on the network: a TCP connection to a port of an IPv4
// address, bounded in time, as `nc -z -w1` makes it. One implementation file per
// platform (network_look_posix.cpp, network_look_windows.cpp).
//
// The port is 9100, the raw printing port that network receipt and label printers
// open. A connection made and a connection refused (a reset) both mean that a device
// answers at the address; a time-out, "unreachable" or any other failure means that
// none does, and "network unreachable" at once, that no route leads there. The
// connection is closed at once; nothing is sent on it.
#pragma once

#include <chrono>
#include <cstdint>

inline constexpr std::uint16_t raw_printing_port = 9100;
inline constexpr std::chrono::milliseconds look_bound{1000};

enum class LookResult {
    // A device answered at the address.
    answered,
    // Nothing answered within the bound.
    silent,
    // The connect failed at once with "network unreachable": no route leads to the
    // address from this computer.
    no_route,
    // This computer has no address in the printer's network, so it did not look.
    off_network,
};

// Connects to `address` (host order) without blocking and waits at most `bound` for
// the answer. Blocks the calling thread for up to `bound`: never call it on a UI
// thread.
LookResult look_at(std::uint32_t address, std::uint16_t port = raw_printing_port,
                   std::chrono::milliseconds bound = look_bound);
