/*
 * Checks the five form values and builds the printer's command block from them. Both versions of
 * the block come from the same compose call pattern, so they differ only in the value on the WPA
 * line.
 */
#include "wifi_settings.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The pointers are valid only while settings lives. Both checks below go through this list, so a
// value left out of it would go unchecked.
std::array<const std::string*, 5> values_of(const WifiSettings& settings) {
    return {&settings.ip, &settings.netmask, &settings.gateway, &settings.ssid, &settings.password};
}

// In UTF-8 every byte of a multi-byte sequence is 0x80 or above, so a byte test
// finds exactly the control characters U+0000-U+001F and U+007F.
bool is_control_byte(char c) {
    // Where char is signed, bytes of 0x80 and above are negative and would count as below 0x20
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string compose(const WifiSettings& settings, std::string_view password) {
    const auto quoted = [](std::string_view value) {
        return std::string("\"").append(value).append("\"");
    };
    return "WLAN SSID " + quoted(settings.ssid) + "\r\n" +  //
           "WLAN WPA " + quoted(password) + "\r\n" +        //
           "WLAN IP " + quoted(settings.ip) + "," + quoted(settings.netmask) + "," +
           quoted(settings.gateway) + "\r\n";
}

}  // namespace

bool is_complete(const WifiSettings& settings) {
    const auto values = values_of(settings);
    return std::none_of(values.begin(), values.end(),
                        [](const std::string* value) { return value->empty(); });
}

bool has_control_characters(const WifiSettings& settings) {
    const auto values = values_of(settings);
    return std::any_of(values.begin(), values.end(),
                       [](const std::string* value) { return has_control_characters(*value); });
}

bool has_control_characters(std::string_view value) {
    return std::any_of(value.begin(), value.end(), is_control_byte);
}

WifiCommandBlock compose_wifi_block(const WifiSettings& settings) {
    // The order follows the struct's members, text and then masked; swapped, the passphrase would
    // reach the diagnostic output.
    return {compose(settings, settings.password), compose(settings, password_mask)};
}
