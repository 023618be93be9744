// The UTF-8 check against a second decoder, glibc's iconv; and UTF-16 turned into
// UTF-8, which is valid exactly when every surrogate is paired and then decodes back
// to the same UTF-16.
#include <iconv.h>

#include "form/utf8.hpp"
#include "fuzz_input.hpp"

namespace {

// The text converted by iconv, or nothing when iconv finds it malformed.
bool iconv_converts(const char* from, const char* to, std::string_view text, std::string* out) {
    iconv_t converter = iconv_open(to, from);
    PROPERTY(converter != reinterpret_cast<iconv_t>(-1));
    std::string input(text);
    std::string output(text.size() * 4 + 16, '\0');
    char* in = input.data();
    char* at = output.data();
    std::size_t in_left = input.size();
    std::size_t out_left = output.size();
    const bool ok = iconv(converter, &in, &in_left, &at, &out_left) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (ok && out != nullptr) {
        *out = output.substr(0, output.size() - out_left);
    }
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PROPERTY(is_valid_utf8(bytes) == iconv_converts("UTF-8", "UTF-32LE", bytes, nullptr));

    std::u16string utf16(size / 2, u'\0');
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        utf16[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    const std::string utf8 = utf8_from_utf16(utf16);
    const std::string_view utf16_bytes(reinterpret_cast<const char*>(data), utf16.size() * 2);
    const bool paired = iconv_converts("UTF-16LE", "UTF-8", utf16_bytes, nullptr);
    PROPERTY(is_valid_utf8(utf8) == paired);
    if (paired) {
        std::string back;
        PROPERTY(iconv_converts("UTF-8", "UTF-16LE", utf8, &back));
        PROPERTY(back == utf16_bytes);
    }
    return 0;
}
