/*
 * Looks over the Wi-Fi values and collects what seems wrong as messages, without changing a value.
 * check_values parses the three addresses once, tests the values alone and the addresses against
 * each other, and files its findings through add_problem, which keeps the list in field order
 * whatever order the checks run in. send_anyway_question turns such a list into one translated
 * text. first_empty_field is a separate test: an empty SSID, for one, raises no problem in
 * check_values.
 */
#include "form/value_checks.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>

#include "form/form_texts.hpp"
#include "form/ipv4.hpp"

namespace {

// Letters, not bytes: every byte that does not continue a UTF-8 sequence.
std::size_t characters_in(const std::string& text) {
    // "é" is 0xC3 0xA9; only 0xC3 counts, so the result is 1 where size() gives 2.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool is_printable_ascii(const std::string& text) {
    // Bytes from 0x80 up fail whether char is signed (negative, below 0x20) or unsigned (above
    // 0x7E). Empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The blanks Unicode knows (its space separators, U+0020 first), as UTF-8: a paste
// brings them as easily as a typed space, and none of them shows at a value's end:
// U+0020, U+00A0, U+1680, U+2000-U+200A, U+202F, U+205F and U+3000, the ideographic
// space of Chinese input.
constexpr std::string_view blanks[] = {" ",
                                       "\xC2\xA0",
                                       "\xE1\x9A\x80",
                                       "\xE2\x80\x80",
                                       "\xE2\x80\x81",
                                       "\xE2\x80\x82",
                                       "\xE2\x80\x83",
                                       "\xE2\x80\x84",
                                       "\xE2\x80\x85",
                                       "\xE2\x80\x86",
                                       "\xE2\x80\x87",
                                       "\xE2\x80\x88",
                                       "\xE2\x80\x89",
                                       "\xE2\x80\x8A",
                                       "\xE2\x80\xAF",
                                       "\xE2\x81\x9F",
                                       "\xE3\x80\x80"};

// Compares whole UTF-8 sequences, so a character that merely shares its first byte with a blank
// does not match. Empty text matches none.
bool starts_with_blank(std::string_view text) {
    return std::any_of(std::begin(blanks), std::end(blanks),
                       [text](std::string_view blank) { return text.starts_with(blank); });
}

bool ends_with_blank(std::string_view text) {
    // In valid UTF-8 a match at the end is a whole character, since each entry begins with a byte
    // that cannot continue a sequence.
    return std::any_of(std::begin(blanks), std::end(blanks),
                       [text](std::string_view blank) { return text.ends_with(blank); });
}

// Which of the three sentences (a blank at the start, at the end, at both) fits the
// value; nullptr when it has none.
const char* blank_sentence(std::string_view value, const char* at_start, const char* at_end,
                           const char* at_both) {
    const bool start = starts_with_blank(value);
    const bool end = ends_with_blank(value);
    // A value that is one single blank both starts and ends with it, so it gets at_both.
    return start && end ? at_both : start ? at_start : end ? at_end : nullptr;
}

bool is_hex_key(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

}  // namespace

// One value can bring several problems: an IP with a double quote in it is reported as no address
// and again for the quote. Within a field, messages appear in the order of the checks below.
std::vector<ValueProblem> check_values(const WifiSettings& settings) {
    std::vector<ValueProblem> problems;
    const auto add = [&problems](FormField field, const char* sentence,
                                 std::vector<std::string> values) {
        add_problem(problems, {field, {sentence, std::move(values)}});
    };

    const auto ip = parse_ipv4(settings.ip);
    const auto netmask = parse_ipv4(settings.netmask);
    const auto gateway = parse_ipv4(settings.gateway);
    // Without a sound mask there is no network to compare with, so the checks that need one are
    // skipped; the netmask gets its own message below.
    const bool netmask_usable = netmask && *netmask != 0 && is_contiguous(*netmask);

    if (!ip) {
        add(FormField::ip,
            TRANSLATABLE("WifiSettingTool",
                         "IP: '%1' is not an IPv4 address (four numbers from 0 to 255)."),
            {settings.ip});
    } else if (netmask_usable && prefix_length(*netmask) < 31) {
        const std::uint32_t network = *ip & *netmask;
        const std::uint32_t broadcast = network | ~*netmask;
        const std::string subnet = network_of(*ip, *netmask);
        if (*ip == network) {
            add(FormField::ip,
                TRANSLATABLE("WifiSettingTool",
                             "IP: '%1' is the address of the network %2 itself, not of a device "
                             "in it."),
                {settings.ip, subnet});
        } else if (*ip == broadcast) {
            add(FormField::ip,
                TRANSLATABLE("WifiSettingTool",
                             "IP: '%1' is the broadcast address of the network %2, not of a device "
                             "in it."),
                {settings.ip, subnet});
        }
    }

    if (!netmask) {
        add(FormField::netmask,
            TRANSLATABLE("WifiSettingTool",
                         "Netmask: '%1' is not an IPv4 address (four numbers from 0 to 255)."),
            {settings.netmask});
    } else if (*netmask == 0) {
        // Zero needs its own branch ahead of the next one, because is_contiguous(0) is true and
        // would let it pass.
        add(FormField::netmask,
            TRANSLATABLE("WifiSettingTool", "Netmask: 0.0.0.0 leaves no network at all."), {});
    } else if (!is_contiguous(*netmask)) {
        add(FormField::netmask,
            TRANSLATABLE("WifiSettingTool",
                         "Netmask: '%1' is not a netmask (its bits must be ones, then zeros)."),
            {settings.netmask});
    }

    if (!gateway) {
        add(FormField::gateway,
            TRANSLATABLE("WifiSettingTool",
                         "Gateway: '%1' is not an IPv4 address (four numbers from 0 to 255)."),
            {settings.gateway});
    } else if (ip && *gateway == *ip) {
        // Tested before the network check, which this address would pass; it also needs no usable
        // netmask.
        add(FormField::gateway,
            TRANSLATABLE("WifiSettingTool", "Gateway: '%1' is the printer's own address."),
            {settings.gateway});
    } else if (ip && netmask_usable && (*gateway & *netmask) != (*ip & *netmask)) {
        add(FormField::gateway,
            TRANSLATABLE("WifiSettingTool", "Gateway: '%1' is not in the printer's network %2."),
            {settings.gateway, network_of(*ip, *netmask)});
    }

    // Counted in bytes, as the limit is: eleven Chinese characters of three bytes each make 33 and
    // are too long.
    if (settings.ssid.size() > 32) {
        add(FormField::ssid,
            TRANSLATABLE("WifiSettingTool", "SSID: %1 bytes; a network name has at most 32 bytes."),
            {std::to_string(settings.ssid.size())});
    }
    // The printer takes every blank as part of the value: a name or passphrase with a
    // blank at its end joins no network, and nothing would say why.
    if (const char* sentence = blank_sentence(
            settings.ssid,
            TRANSLATABLE("WifiSettingTool",
                         "SSID: '%1' starts with a blank, which becomes part of the network name."),
            TRANSLATABLE("WifiSettingTool",
                         "SSID: '%1' ends with a blank, which becomes part of the network name."),
            TRANSLATABLE("WifiSettingTool",
                         "SSID: '%1' starts and ends with a blank, which become part of the "
                         "network name."))) {
        add(FormField::ssid, sentence, {settings.ssid});
    }
    // The passphrase itself is never shown, only where its blank is.
    if (const char* sentence = blank_sentence(
            settings.password,
            TRANSLATABLE("WifiSettingTool",
                         "Password: the passphrase starts with a blank, which becomes part of it."),
            TRANSLATABLE("WifiSettingTool",
                         "Password: the passphrase ends with a blank, which becomes part of it."),
            TRANSLATABLE("WifiSettingTool",
                         "Password: the passphrase starts and ends with a blank, which become "
                         "part of it."))) {
        add(FormField::password, sentence, {});
    }
    // A key of 64 hexadecimal digits skips both passphrase rules; as a passphrase it would be one
    // character over the limit of 63.
    if (!is_hex_key(settings.password)) {
        // Kept apart from the length test, so a short passphrase with an accent gets both
        // messages.
        if (!is_printable_ascii(settings.password)) {
            add(FormField::password,
                TRANSLATABLE("WifiSettingTool",
                             "Password: a WPA passphrase holds only printable ASCII characters "
                             "(no letters with accents, no other scripts)."),
                {});
        }
        // Characters rather than bytes, so that seven accented letters (14 bytes) still count as
        // too short.
        const std::size_t length = characters_in(settings.password);
        if (length < 8 || length > 63) {
            add(FormField::password,
                TRANSLATABLE("WifiSettingTool",
                             "Password: a WPA passphrase has 8 to 63 characters (or is a key of "
                             "exactly 64 hexadecimal digits)."),
                {});
        }
    }

    // Read as decimal here, but not everywhere.
    const std::tuple<FormField, const char*, const std::string*, std::optional<std::uint32_t>>
        addresses[] = {
            {FormField::ip,
             TRANSLATABLE("WifiSettingTool",
                          "IP: '%1' has a number with a leading zero, which some devices read as "
                          "octal; write %2 if it is meant as decimal."),
             &settings.ip, ip},
            {FormField::netmask,
             TRANSLATABLE("WifiSettingTool",
                          "Netmask: '%1' has a number with a leading zero, which some devices read "
                          "as octal; write %2 if it is meant as decimal."),
             &settings.netmask, netmask},
            {FormField::gateway,
             TRANSLATABLE("WifiSettingTool",
                          "Gateway: '%1' has a number with a leading zero, which some devices read "
                          "as octal; write %2 if it is meant as decimal."),
             &settings.gateway, gateway}};
    for (const auto& [field, sentence, text, address] : addresses) {
        if (address && has_leading_zero(*text)) {
            add(field, sentence, {*text, dotted(*address)});
        }
    }

    // The printer reads each value between double quotes.
    const std::tuple<FormField, const char*, const std::string*> quoted[] = {
        {FormField::ip,
         TRANSLATABLE("WifiSettingTool",
                      "IP: holds a double quote (\"), which ends the value early for the "
                      "printer."),
         &settings.ip},
        {FormField::netmask,
         TRANSLATABLE("WifiSettingTool",
                      "Netmask: holds a double quote (\"), which ends the value early for the "
                      "printer."),
         &settings.netmask},
        {FormField::gateway,
         TRANSLATABLE("WifiSettingTool",
                      "Gateway: holds a double quote (\"), which ends the value early for the "
                      "printer."),
         &settings.gateway},
        {FormField::ssid,
         TRANSLATABLE("WifiSettingTool",
                      "SSID: holds a double quote (\"), which ends the value early for the "
                      "printer."),
         &settings.ssid},
        {FormField::password,
         TRANSLATABLE("WifiSettingTool",
                      "Password: holds a double quote (\"), which ends the value early for the "
                      "printer."),
         &settings.password},
    };
    for (const auto& [field, sentence, value] : quoted) {
        // No value goes into the message, so this loop can treat the passphrase like the other
        // fields without showing it.
        if (value->find('"') != std::string::npos) {
            add(field, sentence, {});
        }
    }
    return problems;
}

void add_problem(std::vector<ValueProblem>& problems, ValueProblem problem) {
    // Finds the first entry of a later field, so a new problem goes behind those of its own field.
    // With fields ranked 0, 2, 2 in the list, a new 0 goes to index 1 and a new 2 to the end. The
    // list must already be sorted by FormField value, or the place found is wrong.
    const auto after = std::find_if(problems.begin(), problems.end(),
                                    [&](const ValueProblem& p) { return p.field > problem.field; });
    // Moved only after the search, because the predicate reads problem.field. With no later field,
    // after is end() and this appends.
    problems.insert(after, std::move(problem));
}

std::string send_anyway_question(const std::vector<ValueProblem>& problems,
                                 const Translate& translate) {
    std::string text;
    for (const ValueProblem& problem : problems) {
        // One line for each problem; the "\n" in the return then leaves an empty line before the
        // question.
        text += shown(problem.message, translate) + "\n";
    }
    return text + "\n" + translate(form_texts::send_anyway);
}

std::optional<FormField> first_empty_field(const WifiSettings& settings) {
    // The order here decides which field is reported when several are empty. The pointers refer
    // into settings, so no value is copied.
    const std::pair<FormField, const std::string*> fields[] = {
        {FormField::ip, &settings.ip},
        {FormField::netmask, &settings.netmask},
        {FormField::gateway, &settings.gateway},
        {FormField::ssid, &settings.ssid},
        {FormField::password, &settings.password},
    };
    for (const auto& [field, value] : fields) {
        // Only a length of zero counts; a lone space is not empty and is left to check_values.
        if (value->empty()) {
            return field;
        }
    }
    return std::nullopt;
}
