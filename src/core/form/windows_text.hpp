// UTF-8, the system's own text, and the UTF-16 of Windows' wide-character calls.
#pragma once

#include <string>
#include <string_view>

// An unpaired surrogate becomes bytes that are not UTF-8 (see utf8_from_utf16), so the
// form's rules refuse it.
std::string utf8_from_wide(std::wstring_view text);
std::wstring wide_from_utf8(std::string_view text);

// The system's words for an error code (GetLastError), in UTF-8, without the line end
// FormatMessage puts after them; "error N" where it has none.
std::string system_message(unsigned long error);
