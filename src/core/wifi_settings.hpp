// The five values of the settings form and the Wi-Fi command block made from them.
//
// Text is UTF-8 throughout, so the block's text is already the byte string the
// printer receives.
#pragma once

#include <string>
#include <string_view>

struct WifiSettings {
    std::string ip;
    std::string netmask;
    std::string gateway;
    std::string ssid;
    std::string password;
};

// Every value holds at least one character; a value of blanks counts as filled.
bool is_complete(const WifiSettings& settings);

// True when some value holds a character below U+0020 or U+007F. The printer reads
// the block line by line, so a line break inside a value would add a command of its
// own, and a zero byte would cut the block short.
bool has_control_characters(const WifiSettings& settings);
bool has_control_characters(std::string_view value);

struct WifiCommandBlock {
    // The three command lines, each ended by CR LF, every value inserted as typed.
    std::string text;
    // The same block with the passphrase replaced by a fixed mask, for the diagnostic
    // output: neither the passphrase nor its length reaches a console or a log.
    std::string masked;
};

WifiCommandBlock compose_wifi_block(const WifiSettings& settings);

inline constexpr const char* password_mask = "********";
