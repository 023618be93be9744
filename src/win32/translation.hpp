// The window's translation point on Windows: Simplified Chinese when the user's UI
// language is Chinese in Simplified script, English otherwise.
#pragma once

#include <windows.h>

#include <string>

// The language tag of a Windows UI language ("zh-CN", "zh-Hans", "en"); empty for
// one this program has no use for.
std::string language_tag_of(LANGID language);

// A window text (form_texts, a TRANSLATABLE sentence) in the window's language.
std::string translate_window_text(const char* source);
std::wstring translated(const char* source);
