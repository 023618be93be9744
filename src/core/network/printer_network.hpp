// Where the printer is to be on the network, from the form's address and netmask, and
// whether this computer is on that network: the window looks for the printer only
// there, so that nothing it sends leaves for another network.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "network/local_addresses.hpp"
#include "network/network_look.hpp"

struct PrinterNetwork {
    // Host order.
    std::uint32_t address = 0;
    std::uint32_t mask = 0;

    // "192.168.1.0/24".
    std::string name() const;
    // "192.168.1.100".
    std::string shown_address() const;
};

// The printer's address and network; nullopt when the address is not an IPv4 address or
// the netmask not a netmask (ones then zeros, and not 0.0.0.0, which would make every
// address one network).
std::optional<PrinterNetwork> printer_network(const std::string& ip, const std::string& netmask);

// True when one of this computer's addresses lies in the printer's network and the
// printer's address lies in that address's own subnet: the printer is reached without
// a router.
bool is_on_network(const PrinterNetwork& printer, const std::vector<InterfaceAddress>& locals);

// The window's look: off_network, sending nothing, unless this computer has an
// address in the printer's network; else the look at the printer's address. Blocks
// for up to look_bound: never call it on a UI thread.
LookResult look_from_this_network(const PrinterNetwork& printer);
