#include "form/windows_text.hpp"

#include <windows.h>

#include "form/utf8.hpp"

std::string utf8_from_wide(std::wstring_view text) {
    // Windows' wide text is UTF-16; an unpaired surrogate stays visible as bytes that
    // are not UTF-8, instead of the replacement character WideCharToMultiByte puts in.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    return utf8_from_utf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring wide_from_utf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), size);
    return result;
}
