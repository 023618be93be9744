/*
 * Pairs each printer with the address it will be sent, or returns one line saying why it cannot.
 * Repeated printers are refused first, whichever way the addresses are given. Then the addresses
 * are either counted up from a single one inside its network, or taken from the list by position
 * once the counts match. A refusal at any point drops the pairs gathered so far, so a caller gets
 * a full plan or an error with no sends.
 */
#include "click/address_plan.hpp"

#include <cstdint>

#include "form/ipv4.hpp"
#include "form/message.hpp"

namespace {

AddressPlan refused(std::string error) {
    return {{}, std::move(error)};
}

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

AddressPlan count_up(const std::vector<PrinterChoice>& printers, const std::string& first_text,
                     const std::string& netmask_text, const std::string& gateway_text) {
    const auto first = parse_ipv4(first_text);
    const auto mask = parse_ipv4(netmask_text);
    if (!first) {
        return refused("--consecutive counts up from an IPv4 address; " + in_quotes(first_text) +
                       " is not one");
    }
    // A zero mask is refused as well, since it would make the whole IPv4 range one network and the
    // limit below meaningless.
    if (!mask || *mask == 0 || !is_contiguous(*mask)) {
        return refused("--consecutive counts up inside the netmask's network; " +
                       in_quotes(netmask_text) + " is not a netmask");
    }
    // Text that does not parse as an address leaves this empty, and the gateway comparison below
    // is then skipped rather than refused.
    const auto gateway = parse_ipv4(gateway_text);
    const std::uint32_t network = *first & *mask;
    const std::uint32_t broadcast = network | ~*mask;
    AddressPlan plan;
    for (std::size_t index = 0; index < printers.size(); ++index) {
        const std::uint64_t next = std::uint64_t{*first} + index;
        const std::string printer = describe(printers[index]);
        if (next > broadcast) {
            return refused(printer + " would get an address outside the network " +
                           network_of(*first, *mask) + ": counting up from " +
                           in_quotes(first_text) + " leaves room for " +
                           counted(broadcast - *first + (prefix_length(*mask) < 31 ? 0 : 1),
                                   "printer", "printers"));
        }
        const auto address = static_cast<std::uint32_t>(next);
        // The first address is the operator's own; its problems are the value checks'.
        if (index > 0 && address == broadcast && prefix_length(*mask) < 31) {
            return refused(printer + " would get " + dotted(address) +
                           ", the broadcast address of the network " + network_of(*first, *mask));
        }
        if (index > 0 && gateway && address == *gateway) {
            return refused(printer + " would get " + dotted(address) + ", the gateway's address");
        }
        // The first address keeps the text as it was given; only the counted ones are written out
        // anew.
        plan.sends.push_back({printers[index], index == 0 ? first_text : dotted(address)});
    }
    return plan;
}

}  // namespace

AddressPlan plan_addresses(const std::vector<PrinterChoice>& printers,
                           const std::vector<std::string>& ips, bool consecutive,
                           const std::string& netmask, const std::string& gateway) {
    for (std::size_t a = 0; a < printers.size(); ++a) {
        for (std::size_t b = a + 1; b < printers.size(); ++b) {
            // The same name under another kind is a different printer.
            if (printers[a].kind == printers[b].kind && printers[a].name == printers[b].name) {
                return refused(describe(printers[a]) + " is named twice");
            }
        }
    }
    if (consecutive) {
        if (ips.size() != 1) {
            return refused("--consecutive counts up from one --ip; give --ip once");
        }
        return count_up(printers, ips.front(), netmask, gateway);
    }
    if (ips.size() == 1 && printers.size() > 1) {
        return refused(describe(printers[0]) + " and " + describe(printers[1]) +
                       " would both get " + in_quotes(ips.front()) +
                       ": give --ip once for each printer, or --consecutive to count up from it");
    }
    // From here on both lists have the same length, which lets the loop below index them together.
    if (ips.size() != printers.size()) {
        return refused(counted(ips.size(), "address", "addresses") + " (--ip) for " +
                       counted(printers.size(), "printer", "printers") +
                       ": give --ip once for each printer");
    }
    AddressPlan plan;
    for (std::size_t a = 0; a < printers.size(); ++a) {
        for (std::size_t b = a + 1; b < printers.size(); ++b) {
            if (same_address(ips[a], ips[b])) {
                return refused(describe(printers[a]) + " and " + describe(printers[b]) +
                               " would both get " + in_quotes(ips[a]));
            }
        }
        plan.sends.push_back({printers[a], ips[a]});
    }
    return plan;
}
