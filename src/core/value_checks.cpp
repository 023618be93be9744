/*
 * Collects everything doubtful about the form's values as a list of problems, each tied to its
 * field, and words that list as a question for the operator. The three addresses are parsed once
 * at the start, and the later checks use the results, skipping a comparison when a value it needs
 * did not parse. Nothing stops at the first problem, so one field can appear several times; a
 * final sort groups the list by field.
 */
#include "value_checks.hpp"

#include <algorithm>
#include <tuple>

#include "form_texts.hpp"
#include "ipv4.hpp"

namespace {

// Letters, not bytes: every byte that does not continue a UTF-8 sequence.
std::size_t characters_in(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Continuation bytes have the top bits 10. An e with an acute accent is 0xC3 0xA9: the
        // first gives 0xC0 and counts, the second gives 0x80 and does not.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool is_printable_ascii(const std::string& text) {
    // Holds for signed and unsigned char alike: a byte of 0x80 or above is either negative or past
    // 0x7E. Empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool is_hex_key(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

constexpr const char* not_an_address = " is not an IPv4 address (four numbers from 0 to 255).";

}  // namespace

std::vector<ValueProblem> check_values(const WifiSettings& settings) {
    std::vector<ValueProblem> problems;
    const auto add = [&problems](FormField field, std::string text) {
        problems.push_back({field, std::move(text)});
    };

    const auto ip = parse_ipv4(settings.ip);
    const auto netmask = parse_ipv4(settings.netmask);
    const auto gateway = parse_ipv4(settings.gateway);
    // Guards each calculation with the mask, so a bad netmask is reported once, under its own
    // field, and causes no misleading problems for the IP or gateway.
    const bool netmask_usable = netmask && *netmask != 0 && is_contiguous(*netmask);

    if (!ip) {
        add(FormField::ip, "IP: " + settings.ip + not_an_address);
    } else if (netmask_usable && prefix_length(*netmask) < 31) {
        const std::uint32_t network = *ip & *netmask;
        const std::uint32_t broadcast = network | ~*netmask;
        const std::string subnet = dotted(network) + "/" + std::to_string(prefix_length(*netmask));
        if (*ip == network) {
            add(FormField::ip, "IP: " + settings.ip + " is the address of the network " + subnet +
                                   " itself, not of a device in it.");
        } else if (*ip == broadcast) {
            add(FormField::ip, "IP: " + settings.ip + " is the broadcast address of the network " +
                                   subnet + ", not of a device in it.");
        }
    }

    if (!netmask) {
        add(FormField::netmask, "Netmask: " + settings.netmask + not_an_address);
    } else if (*netmask == 0) {
        add(FormField::netmask, "Netmask: 0.0.0.0 leaves no network at all.");
    } else if (!is_contiguous(*netmask)) {
        add(FormField::netmask, "Netmask: " + settings.netmask +
                                    " is not a netmask (its bits must be ones, then zeros).");
    }

    if (!gateway) {
        add(FormField::gateway, "Gateway: " + settings.gateway + not_an_address);
    } else if (ip && *gateway == *ip) {
        // Tested before the network comparison, which the printer's own address would pass.
        add(FormField::gateway, "Gateway: " + settings.gateway + " is the printer's own address.");
    } else if (ip && netmask_usable && (*gateway & *netmask) != (*ip & *netmask)) {
        add(FormField::gateway, "Gateway: " + settings.gateway +
                                    " is not in the printer's network " + dotted(*ip & *netmask) +
                                    "/" + std::to_string(prefix_length(*netmask)) + ".");
    }

    // Bytes count here, not letters: 17 two-byte letters make 34 bytes and are reported.
    if (settings.ssid.size() > 32) {
        add(FormField::ssid, "SSID: " + std::to_string(settings.ssid.size()) +
                                 " bytes; a network name has at most 32 bytes.");
    }
    // A key of 64 hexadecimal digits skips both passphrase checks; the length check would
    // otherwise report it as longer than 63.
    if (!is_hex_key(settings.password)) {
        if (!is_printable_ascii(settings.password)) {
            add(FormField::password,
                "Password: a WPA passphrase holds only printable ASCII characters (no letters "
                "with accents, no other scripts).");
        }
        // Counted in characters so that a password with accents is not also called too long for
        // its extra bytes. The two checks are independent, and a short password with an accent
        // gets both messages.
        const std::size_t length = characters_in(settings.password);
        if (length < 8 || length > 63) {
            add(FormField::password,
                "Password: a WPA passphrase has 8 to 63 characters (or is a key of exactly 64 "
                "hexadecimal digits).");
        }
    }

    // Read as decimal here, but not everywhere.
    const std::tuple<FormField, const char*, const std::string*, std::optional<std::uint32_t>>
        addresses[] = {{FormField::ip, "IP", &settings.ip, ip},
                       {FormField::netmask, "Netmask", &settings.netmask, netmask},
                       {FormField::gateway, "Gateway", &settings.gateway, gateway}};
    for (const auto& [field, name, text, address] : addresses) {
        if (address && has_leading_zero(*text)) {
            add(field, std::string(name) + ": " + *text +
                           " has a number with a leading zero, which some devices read as "
                           "octal; write " +
                           dotted(*address) + " if it is meant as decimal.");
        }
    }

    // The printer reads each value between double quotes.
    const std::pair<FormField, const std::string*> quoted[] = {
        {FormField::ip, &settings.ip},
        {FormField::netmask, &settings.netmask},
        {FormField::gateway, &settings.gateway},
        {FormField::ssid, &settings.ssid},
        {FormField::password, &settings.password},
    };
    // Must stay in the same order and number as the entries of quoted, since one index reads both.
    const char* names[] = {"IP", "Netmask", "Gateway", "SSID", "Password"};
    for (std::size_t index = 0; index < std::size(quoted); ++index) {
        if (quoted[index].second->find('"') != std::string::npos) {
            add(quoted[index].first,
                std::string(names[index]) +
                    ": holds a double quote (\"), which ends the value early for the printer.");
        }
    }
    // The address checks above add to fields already passed, so the list is out of order here. A
    // stable sort keeps the problems of one field in the order they were found.
    std::stable_sort(
        problems.begin(), problems.end(),
        [](const ValueProblem& a, const ValueProblem& b) { return a.field < b.field; });
    return problems;
}

std::string send_anyway_question(const std::vector<ValueProblem>& problems) {
    std::string text;
    for (const ValueProblem& problem : problems) {
        text += problem.text + "\n";
    }
    // Each problem ends its own line, so this second line break leaves a blank line before the
    // question.
    return text + "\n" + form_texts::send_anyway;
}
