// The command line's address plan for a row of printers: whatever it is given, a plan
// it accepts never gives two printers one address, and a counted-up plan stays in the
// network, off its broadcast address and off the gateway.
#include "address_plan.hpp"
#include "fuzz_input.hpp"
#include "ipv4.hpp"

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
    if (!plan.error.empty()) {
        PROPERTY(plan.sends.empty());
        return 0;
    }
    PROPERTY(plan.sends.size() == printers.size());
    for (std::size_t a = 0; a < plan.sends.size(); ++a) {
        PROPERTY(plan.sends[a].printer.name == printers[a].name);
        for (std::size_t b = a + 1; b < plan.sends.size(); ++b) {
            PROPERTY(!same_address(plan.sends[a].ip, plan.sends[b].ip));
        }
    }
    if (consecutive && plan.sends.size() > 1) {
        const auto mask = parse_ipv4(netmask);
        const auto first = parse_ipv4(plan.sends[0].ip);
        PROPERTY(mask && first);
        const std::uint32_t network = *first & *mask;
        const std::uint32_t broadcast = network | ~*mask;
        for (std::size_t i = 1; i < plan.sends.size(); ++i) {
            const auto address = parse_ipv4(plan.sends[i].ip);
            PROPERTY(address && *address == *first + i);
            PROPERTY((*address & *mask) == network);
            PROPERTY(*address != broadcast || prefix_length(*mask) >= 31);
            PROPERTY(!parse_ipv4(gateway) || *address != *parse_ipv4(gateway));
        }
    } else {
        for (std::size_t i = 0; i < plan.sends.size(); ++i) {
            PROPERTY(plan.sends[i].ip == ips[i] || (ips.size() == 1 && i == 0));
        }
    }
    return 0;
}
