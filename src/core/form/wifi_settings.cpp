/*
 * Tests the five form values against the rules for refusing them and turns them into the printer's
 * command block. The three tests on the whole form walk the same list of pointers, so a value
 * added to that list is covered by all of them. Composing does not run the tests: it inserts
 * whatever it is given, so a caller has to refuse bad values first.
 */
#include "form/wifi_settings.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "form/utf8.hpp"

namespace {

// The pointers lead into settings, so the array must not outlive it.
std::array<const std::string*, 5> values_of(const WifiSettings& settings) {
    return {&settings.ip, &settings.netmask, &settings.gateway, &settings.ssid, &settings.password};
}

// In UTF-8 every byte of a multi-byte sequence is 0x80 or above, so a byte test finds
// exactly U+0000-U+001F and U+007F.
bool is_c0_control_or_delete(unsigned char byte) {
    // The parameter is unsigned on purpose: as a signed char, byte 0xC3 would be -61 and count as
    // below 0x20.
    return byte < 0x20 || byte == 0x7F;
}

// The passphrase comes in apart from settings, so the real and the masked block share one layout
// and cannot drift apart.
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
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (is_c0_control_or_delete(static_cast<unsigned char>(value[i])) ||
            is_c1_control_at(value, i)) {
            return true;
        }
    }
    return false;
}

bool is_valid_text(const WifiSettings& settings) {
    const auto values = values_of(settings);
    return std::all_of(values.begin(), values.end(),
                       [](const std::string* value) { return is_valid_utf8(*value); });
}

WifiCommandBlock compose_wifi_block(const WifiSettings& settings) {
    return {compose(settings, settings.password), compose(settings, password_mask)};
}
