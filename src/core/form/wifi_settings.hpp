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

// True when some value holds a control character: U+0000-U+001F, U+007F or
// U+0080-U+009F. The printer reads the block line by line, so a line break inside a
// value (CR, LF, U+0085 "next line") would add a command of its own, and a zero byte
// would cut the block short.
bool has_control_characters(const WifiSettings& settings);
bool has_control_characters(std::string_view value);

// True when every value is well-formed UTF-8: the block is UTF-8 by definition, and a
// value in another encoding names a network no access point has.
bool is_valid_text(const WifiSettings& settings);

struct WifiCommandBlock {
    // The three command lines, each ended by CR LF, every value inserted as typed.
    std::string text;
    // The same block with the passphrase replaced by a fixed mask, for the diagnostic
    // output: neither the passphrase nor its length reaches a console or a log.
    std::string masked;
};

WifiCommandBlock compose_wifi_block(const WifiSettings& settings);

inline constexpr const char* password_mask = "********";
