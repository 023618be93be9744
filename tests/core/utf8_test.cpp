/*
 * Checks is_valid_utf8 on a table of byte strings, two well formed and the rest broken in
 * different ways.
 */
#include "utf8.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, AcceptsWellFormedAndRefusesEveryKindOfMalformed) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    // Two refused rows sit just over a limit: \xED\xA0\x80 would decode to U+D800, the first
    // surrogate, and \xF4\x90\x80\x80 to U+110000, one past the last code point. The rows are C
    // strings, so none can hold a zero byte.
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

}  // namespace
