// Whether bytes are well-formed UTF-8, for names that come from outside: access points,
// printers' device IDs.
#pragma once

#include <string_view>

// Refuses cut sequences, stray continuation bytes, overlong forms, UTF-16 surrogates
// and code points past U+10FFFF.
bool is_valid_utf8(std::string_view text);
