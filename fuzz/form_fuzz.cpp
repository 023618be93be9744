// The five values as a front end hands them over, cut at 0xFF. The form is refused
// exactly when glibc's iconv says (an empty value, text that is no UTF-8, a control
// character among the decoded characters); a form the rules accept gives a block of
// exactly three CR LF lines that carry the values unchanged; the value checks never
// fail on any form, and their IPv4 rule agrees with inet_pton.
#include <arpa/inet.h>
#include <iconv.h>

#include "form/form_texts.hpp"
#include "form/ipv4.hpp"
#include "form/utf8.hpp"
#include "form/value_checks.hpp"
#include "form/wifi_settings.hpp"
#include "fuzz_input.hpp"
#include "printing/send_cycle.hpp"

namespace {

// inet_pton takes four decimal parts and refuses a leading zero: the form's rule
// with its question about one.
void agrees_with_inet_pton(const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        return;
    }
    in_addr address{};
    const bool pton = inet_pton(AF_INET, text.c_str(), &address) == 1;
    const auto parsed = parse_ipv4(text);
    PROPERTY(pton == (parsed && !has_leading_zero(text)));
    if (pton) {
        PROPERTY(ntohl(address.s_addr) == *parsed);
        PROPERTY(dotted(*parsed) == text);
    }
}

// The value's characters as iconv decodes them, or nothing when it is no UTF-8.
std::optional<std::u32string> decoded(const std::string& value) {
    iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
    PROPERTY(converter != reinterpret_cast<iconv_t>(-1));
    std::string input(value);
    std::u32string output(value.size() + 1, U'\0');
    char* in = input.data();
    char* out = reinterpret_cast<char*>(output.data());
    std::size_t in_left = input.size();
    std::size_t out_left = output.size() * sizeof(char32_t);
    const bool ok =
        iconv(converter, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!ok) {
        return std::nullopt;
    }
    output.resize(output.size() - out_left / sizeof(char32_t));
    return output;
}

// Which refusal the form must get, checked in the order the rules apply.
const char* expected_refusal(const std::vector<std::string>& values) {
    for (const std::string& value : values) {
        if (value.empty()) {
            return form_texts::incomplete_error;
        }
    }
    std::vector<std::u32string> characters;
    for (const std::string& value : values) {
        const auto text = decoded(value);
        if (!text) {
            return form_texts::invalid_text_error;
        }
        characters.push_back(*text);
    }
    for (const std::u32string& text : characters) {
        for (const char32_t character : text) {
            if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
                return form_texts::control_characters_error;
            }
        }
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts = split_input(data, size);
    parts.resize(5);
    const WifiSettings settings{parts[0], parts[1], parts[2], parts[3], parts[4]};
    for (const std::string* address : {&settings.ip, &settings.netmask, &settings.gateway}) {
        agrees_with_inet_pton(*address);
    }
    const char* refusal = form_error(settings);
    const char* expected_error = expected_refusal(parts);
    PROPERTY((refusal == nullptr) == (expected_error == nullptr));
    PROPERTY(refusal == nullptr || std::string(refusal) == expected_error);
    if (refusal != nullptr) {
        return 0;
    }
    const std::vector<ValueProblem> problems = check_values(settings);
    for (std::size_t i = 1; i < problems.size(); ++i) {
        PROPERTY(problems[i - 1].field <= problems[i].field);
    }

    const WifiCommandBlock block = compose_wifi_block(settings);
    const std::string expected = "WLAN SSID \"" + settings.ssid + "\"\r\nWLAN WPA \"" +
                                 settings.password + "\"\r\nWLAN IP \"" + settings.ip + "\",\"" +
                                 settings.netmask + "\",\"" + settings.gateway + "\"\r\n";
    PROPERTY(block.text == expected);
    // Three lines, each ended by CR LF, and no other line break anywhere.
    std::size_t line_ends = 0;
    for (std::size_t at = 0; (at = block.text.find("\r\n", at)) != std::string::npos; at += 2) {
        ++line_ends;
    }
    PROPERTY(line_ends == 3);
    PROPERTY(block.text.find('\n') == block.text.find("\r\n") + 1);
    PROPERTY(block.text.find('\0') == std::string::npos);
    PROPERTY(is_valid_utf8(block.text));
    // The values come back from their lines.
    const std::size_t first_end = block.text.find("\r\n");
    const std::size_t second_end = block.text.find("\r\n", first_end + 2);
    PROPERTY(block.text.substr(11, first_end - 12) == settings.ssid);
    PROPERTY(block.text.substr(first_end + 12, second_end - first_end - 13) == settings.password);
    // The passphrase never reaches the diagnostic copy.
    PROPERTY(block.masked.find("WLAN WPA \"********\"\r\n") != std::string::npos);
    PROPERTY(block.masked.size() + settings.password.size() == block.text.size() + 8);
    return 0;
}
