/*
 * Converts between UTF-8 and the UTF-16 of Windows' calls, and words system errors by way of the
 * same conversion.
 */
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
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    // Without an output buffer the call only returns the size needed; as the length is given, no
    // closing zero is counted.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), size);
    return result;
}

std::string system_message(unsigned long error) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores its own buffer's address through this argument, hence
    // the cast, and LocalFree has to release it.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length != 0 ? std::wstring(buffer, length) : L"";
    // When the call failed, buffer is still null, which LocalFree accepts.
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return text.empty() ? "error " + std::to_string(error) : utf8_from_wide(text);
}
