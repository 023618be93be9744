// Whether bytes are well-formed UTF-8, for text that comes from outside: the form's
// values, access points, printers' device IDs; and UTF-16 turned into UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Refuses cut sequences, stray continuation bytes, overlong forms, UTF-16 surrogates
// and code points past U+10FFFF.
bool is_valid_utf8(std::string_view text);

// True when a C1 control character (U+0080-U+009F) starts at `text[at]`: 0xC2, then
// 0x80-0x9F. In UTF-8, 0xC2 only ever starts a sequence.
bool is_c1_control_at(std::string_view text, std::size_t at);

// UTF-16 (Windows' wide text) as UTF-8. An unpaired surrogate has no UTF-8 form; it
// becomes the three bytes a surrogate would take, which is_valid_utf8 refuses, so that
// a value holding one is refused as a whole rather than changed.
std::string utf8_from_utf16(std::u16string_view text);
