#include "network/printer_network.hpp"

#include <algorithm>

#include "form/ipv4.hpp"

std::string PrinterNetwork::name() const {
    return network_of(address, mask);
}

std::string PrinterNetwork::shown_address() const {
    return dotted(address);
}

std::optional<PrinterNetwork> printer_network(const std::string& ip, const std::string& netmask) {
    const auto address = parse_ipv4(ip);
    const auto mask = parse_ipv4(netmask);
    if (!address || !mask || !is_contiguous(*mask) || *mask == 0) {
        return std::nullopt;
    }
    return PrinterNetwork{*address, *mask};
}

bool is_on_network(const PrinterNetwork& printer, const std::vector<InterfaceAddress>& locals) {
    // Both ways: by the form's netmask this computer is on the printer's network, and
    // by the interface's own the printer is reached directly, not through a router.
    return std::any_of(locals.begin(), locals.end(), [&printer](const InterfaceAddress& local) {
        return (local.address & printer.mask) == (printer.address & printer.mask) &&
               (printer.address & local.mask) == (local.address & local.mask);
    });
}

LookResult look_from_this_network(const PrinterNetwork& printer) {
    if (!is_on_network(printer, local_ipv4_addresses())) {
        return LookResult::off_network;
    }
    return look_at(printer.address);
}
