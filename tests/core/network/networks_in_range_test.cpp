/*
 * Checks how networks_in_range turns reported names and strengths into a list to choose from:
 * strongest first, without duplicates, and without names that are empty, malformed or hold control
 * characters.
 */
#include "network/networks_in_range.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(NetworksInRangeTest, StrongestFirstEachOnceAtItsStrongest) {
    // Shop is reported at 40 and at 90; the 90 counts and puts it ahead of Office at 80.
    EXPECT_EQ(networks_in_range({{"Shop", 40}, {"Office", 80}, {"Shop", 90}, {"Cafe", 60}}),
              (Names{"Shop", "Office", "Cafe"}));
}

TEST(NetworksInRangeTest, EqualStrengthsKeepTheOrderReported) {
    // Ties need a stable order, not an alphabetical one.
    EXPECT_EQ(networks_in_range({{"b", 50}, {"a", 50}, {"c", 50}}), (Names{"b", "a", "c"}));
}

TEST(NetworksInRangeTest, NamesThatCannotBeSentAsTypedAreLeftOut) {
    EXPECT_EQ(networks_in_range({
                  {"", 99},                        // hidden
                  {"caf\xC3\xA9", 90},             // UTF-8: kept
                  {"caf\xE9", 80},                 // Latin-1 byte
                  {"ab\tcd", 70},                  // control character
                  {std::string("a\0b", 3), 60},    // NUL inside
                  {"\xF0\x9F\x93\xB6 Wi-Fi", 50},  // four-byte UTF-8: kept
              }),
              (Names{"caf\xC3\xA9", "\xF0\x9F\x93\xB6 Wi-Fi"}));
    EXPECT_EQ(networks_in_range({}), Names{});
}

}  // namespace
