/*
 * Checks that is_valid_utf8 tells well-formed UTF-8 from malformed bytes and that utf8_from_utf16
 * does not hide bad input. The two work as a pair: the conversion writes an unpaired surrogate as
 * three bytes, and the validity check then refuses them. Each test walks a table of inputs with
 * the verdict due.
 */
#include "form/utf8.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, AcceptsWellFormedAndRefusesEveryKindOfMalformed) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    // F4 8F BF BF is U+10FFFF, the last code point, and F4 90 80 80 would be U+110000. C0 AF
    // spends two bytes on 2F, which fits in one.
    for (const Case& c : {
             Case{"plain", true},
             Case{"\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF", true},  // é, €, U+10FFFF
             Case{"\xC3", false},                                 // cut short
             Case{"\xE2\x82", false},                             // cut short
             Case{"\x80", false},                                 // lone continuation
             Case{"\xC3\x28", false},                             // bad continuation
             Case{"\xC0\xAF", false},                             // overlong "/"
             Case{"\xE0\x80\xAF", false},                         // overlong "/"
             Case{"\xED\xA0\x80", false},                         // UTF-16 surrogate
             Case{"\xF4\x90\x80\x80", false},                     // past U+10FFFF
             Case{"\xF8\x88\x80\x80\x80", false},                 // five-byte form
             Case{"\xFF", false},
         }) {
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8Test, Utf16BecomesUtf8AndAnUnpairedSurrogateStaysRefused) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
        bool valid;
    };
    // The printer is 0xD83D 0xDDA8 in UTF-16 and must be joined into one four-byte sequence;
    // encoding the halves separately would give six bytes that is_valid_utf8 refuses.
    for (const Case& c : {
             Case{u"", "", true},
             Case{u"Caf\u00e9 \u20ac", "Caf\xC3\xA9 \xE2\x82\xAC", true},
             Case{u"\U0001F5A8", "\xF0\x9F\x96\xA8", true},  // a printer, as a surrogate pair
             Case{u"\uFFFF", "\xEF\xBF\xBF", true},
             Case{std::u16string{u'a', char16_t(0xD800)}, "a\xED\xA0\x80", false},
             Case{std::u16string{char16_t(0xDC00), u'b'},
                  "\xED\xB0\x80"
                  "b",
                  false},
             // Low before high: two unpaired surrogates.
             Case{std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xED\xB0\x80\xED\xA0\x80",
                  false},
         }) {
        const std::string utf8 = utf8_from_utf16(c.utf16);
        EXPECT_EQ(utf8, c.utf8);
        EXPECT_EQ(is_valid_utf8(utf8), c.valid) << testing::PrintToString(utf8);
    }
}

}  // namespace
