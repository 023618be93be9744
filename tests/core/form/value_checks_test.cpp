/*
 * Runs check_values over whole forms and compares its report, line for line, with what a table
 * expects. Each row holds a form, mostly the good one with a single field changed by with(), and
 * the exact lines due for it; the parameterized test turns the reported problems into text and
 * compares the lists. A last plain test looks at two things the lines do not show: which form
 * field a problem is tied to, and that the passphrase is not among a message's values.
 */
#include "form/value_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A form without problems, which the row named good confirms. Rows made by with() build on that:
// whatever they report stems from the one field they change.
const WifiSettings good{"192.168.1.100", "255.255.255.0", "192.168.1.1", "Office", "secret99"};

// Takes a pointer to member, so one helper serves all the fields: with(&WifiSettings::ssid, "Shop
// ") is the good form with only the SSID replaced. It changes and returns a copy, so the rows stay
// independent of each other.
WifiSettings with(std::string WifiSettings::*field, std::string value) {
    WifiSettings settings = good;
    settings.*field = std::move(value);
    return settings;
}

struct ChecksCase {
    const char* name;
    WifiSettings settings;
    // The expected lines in the order of the report; an empty list means that nothing may be
    // reported.
    std::vector<std::string> problems;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChecksCase. Without it the parameter would be printed as raw bytes. The table below passes no
// name generator, so its tests are only numbered, and this name tells them apart in the output.
void PrintTo(const ChecksCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueChecksTest : public testing::TestWithParam<ChecksCase> {};

TEST_P(ValueChecksTest, ReportsExactlyTheseLines) {
    const ChecksCase& c = GetParam();
    std::vector<std::string> lines;
    // The problems are turned into text before the comparison, so a failure prints the sentences
    // that differ.
    for (const ValueProblem& problem : check_values(c.settings)) {
        lines.push_back(problem.text());
    }
    // Comparing whole vectors checks wording, order and number together: an extra line fails as
    // surely as a missing one.
    EXPECT_EQ(lines, c.problems);
}

// Begins with a blank because the rows put the quoted value in front: "IP: '1.2.3'" + not_ipv4 is
// a complete line.
const std::string not_ipv4 = " is not an IPv4 address (four numbers from 0 to 255).";
// This line quotes neither the passphrase nor its length, so one constant serves 7 characters, 64
// that are not hexadecimal, and the short passphrase in every_field_in_order.
const std::string wpa_length =
    "Password: a WPA passphrase has 8 to 63 characters (or is a key of exactly 64 hexadecimal "
    "digits).";

INSTANTIATE_TEST_SUITE_P(
    Checks, ValueChecksTest,
    testing::Values(
        ChecksCase{"good", good, {}},
        ChecksCase{"leading_zero_asked_about",
                   with(&WifiSettings::ip, "192.168.001.100"),
                   {"IP: '192.168.001.100' has a number with a leading zero, which some devices "
                    "read as octal; write 192.168.1.100 if it is meant as decimal."}},
        ChecksCase{
            "leading_zeros_in_netmask_and_gateway",
            {"192.168.1.100", "255.255.255.00", "192.168.1.01", "Office", "secret99"},
            {"Netmask: '255.255.255.00' has a number with a leading zero, which some devices "
             "read as octal; write 255.255.255.0 if it is meant as decimal.",
             "Gateway: '192.168.1.01' has a number with a leading zero, which some devices "
             "read as octal; write 192.168.1.1 if it is meant as decimal."}},
        ChecksCase{"a_single_zero_is_no_leading_zero",
                   {"10.0.0.5", "255.0.0.0", "10.0.0.1", "Office", "secret99"},
                   {}},
        ChecksCase{"ip_part_too_large",
                   with(&WifiSettings::ip, "192.168.1.1000"),
                   {"IP: '192.168.1.1000'" + not_ipv4}},
        ChecksCase{
            "ip_three_parts", with(&WifiSettings::ip, "192.168.1"), {"IP: '192.168.1'" + not_ipv4}},
        ChecksCase{
            "ip_five_parts", with(&WifiSettings::ip, "1.2.3.4.5"), {"IP: '1.2.3.4.5'" + not_ipv4}},
        ChecksCase{
            "ip_empty_part", with(&WifiSettings::ip, "192..1.5"), {"IP: '192..1.5'" + not_ipv4}},
        ChecksCase{
            "ip_blank", with(&WifiSettings::ip, " 192.168.1.5"), {"IP: ' 192.168.1.5'" + not_ipv4}},
        ChecksCase{
            "ip_plus", with(&WifiSettings::ip, "192.168.+1.5"), {"IP: '192.168.+1.5'" + not_ipv4}},
        ChecksCase{
            "ip_is_network",
            with(&WifiSettings::ip, "192.168.1.0"),
            {"IP: '192.168.1.0' is the address of the network 192.168.1.0/24 itself, not of a "
             "device in it."}},
        ChecksCase{"ip_is_broadcast",
                   with(&WifiSettings::ip, "192.168.1.255"),
                   {"IP: '192.168.1.255' is the broadcast address of the network 192.168.1.0/24, "
                    "not of a device in it."}},
        ChecksCase{"slash_31_has_no_network_or_broadcast",
                   {"10.0.0.0", "255.255.255.254", "10.0.0.1", "Office", "secret99"},
                   {}},
        ChecksCase{"slash_32_gateway_outside",
                   {"10.0.0.5", "255.255.255.255", "10.0.0.1", "Office", "secret99"},
                   {"Gateway: '10.0.0.1' is not in the printer's network 10.0.0.5/32."}},
        ChecksCase{
            "netmask_not_contiguous",
            with(&WifiSettings::netmask, "255.0.255.0"),
            {"Netmask: '255.0.255.0' is not a netmask (its bits must be ones, then zeros)."}},
        ChecksCase{"netmask_zero",
                   with(&WifiSettings::netmask, "0.0.0.0"),
                   {"Netmask: 0.0.0.0 leaves no network at all."}},
        ChecksCase{"gateway_outside",
                   with(&WifiSettings::gateway, "192.168.2.1"),
                   {"Gateway: '192.168.2.1' is not in the printer's network 192.168.1.0/24."}},
        ChecksCase{"gateway_is_ip",
                   with(&WifiSettings::gateway, "192.168.1.100"),
                   {"Gateway: '192.168.1.100' is the printer's own address."}},
        ChecksCase{"ssid_32_bytes", with(&WifiSettings::ssid, std::string(32, 'n')), {}},
        ChecksCase{"ssid_33_bytes_of_utf8",
                   with(&WifiSettings::ssid, std::string(31, 'n') + "\xC3\xA9"),
                   {"SSID: 33 bytes; a network name has at most 32 bytes."}},
        ChecksCase{"passphrase_7", with(&WifiSettings::password, "secret9"), {wpa_length}},
        ChecksCase{"passphrase_8", with(&WifiSettings::password, "secret99"), {}},
        ChecksCase{"passphrase_63", with(&WifiSettings::password, std::string(63, 'p')), {}},
        ChecksCase{"passphrase_64_not_hex",
                   with(&WifiSettings::password, std::string(64, 'p')),
                   {wpa_length}},
        ChecksCase{"key_of_64_hex_digits",
                   with(&WifiSettings::password, std::string(32, 'a') + std::string(32, '9')),
                   {}},
        ChecksCase{"passphrase_not_ascii",
                   with(&WifiSettings::password, "p\xC3\xA4sswort"),
                   {"Password: a WPA passphrase holds only printable ASCII characters (no letters "
                    "with accents, no other scripts)."}},
        // A blank at either end of the name or the passphrase, as a paste leaves it:
        // where it is, the name quoted, the passphrase never shown.
        ChecksCase{"ssid_blank_at_end",
                   with(&WifiSettings::ssid, "Shop "),
                   {"SSID: 'Shop ' ends with a blank, which becomes part of the network name."}},
        ChecksCase{"ssid_blank_at_start",
                   with(&WifiSettings::ssid, " Shop"),
                   {"SSID: ' Shop' starts with a blank, which becomes part of the network name."}},
        ChecksCase{"ssid_blanks_at_both_ends",
                   with(&WifiSettings::ssid, "  Shop  "),
                   {"SSID: '  Shop  ' starts and ends with a blank, which become part of the "
                    "network name."}},
        ChecksCase{"ssid_only_a_blank",
                   with(&WifiSettings::ssid, " "),
                   {"SSID: ' ' starts and ends with a blank, which become part of the network "
                    "name."}},
        ChecksCase{"ssid_blank_inside", with(&WifiSettings::ssid, "Shop 2"), {}},
        ChecksCase{"ssid_ideographic_blank_at_end",
                   with(&WifiSettings::ssid, "\xE5\xBA\x97\xE3\x80\x80"),
                   {"SSID: '\xE5\xBA\x97\xE3\x80\x80' ends with a blank, which becomes part "
                    "of the network name."}},
        ChecksCase{"ssid_no_break_blank_at_start",
                   with(&WifiSettings::ssid, "\xC2\xA0Shop"),
                   {"SSID: '\xC2\xA0Shop' starts with a blank, which becomes part of the network "
                    "name."}},
        // U+200B (a zero-width space) is not one of Unicode's blanks.
        ChecksCase{"ssid_zero_width_at_end", with(&WifiSettings::ssid, "Shop\xE2\x80\x8B"), {}},
        ChecksCase{"passphrase_blank_at_end",
                   with(&WifiSettings::password, "secret99 "),
                   {"Password: the passphrase ends with a blank, which becomes part of it."}},
        ChecksCase{"passphrase_blank_at_start",
                   with(&WifiSettings::password, " secret99"),
                   {"Password: the passphrase starts with a blank, which becomes part of it."}},
        ChecksCase{"passphrase_blanks_at_both_ends",
                   with(&WifiSettings::password, " secret99 "),
                   {"Password: the passphrase starts and ends with a blank, which become part of "
                    "it."}},
        ChecksCase{"passphrase_blank_inside", with(&WifiSettings::password, "secret 99"), {}},
        // The blank counts as one of the 8 to 63 characters WPA allows.
        ChecksCase{"passphrase_short_with_blank",
                   with(&WifiSettings::password, "secret9 "),
                   {"Password: the passphrase ends with a blank, which becomes part of it."}},
        ChecksCase{"passphrase_no_break_blank_at_end",
                   with(&WifiSettings::password, "secret99\xC2\xA0"),
                   {"Password: the passphrase ends with a blank, which becomes part of it.",
                    "Password: a WPA passphrase holds only printable ASCII characters (no letters "
                    "with accents, no other scripts)."}},
        ChecksCase{"quote_in_ssid",
                   with(&WifiSettings::ssid, "Caf\"e"),
                   {"SSID: holds a double quote (\"), which ends the value early for the "
                    "printer."}},
        ChecksCase{"every_field_in_order",
                   {"1.2.3", "255.0.255.0", "x", std::string(33, 's'), "short\""},
                   {"IP: '1.2.3'" + not_ipv4,
                    "Netmask: '255.0.255.0' is not a netmask (its bits must be ones, then zeros).",
                    "Gateway: 'x'" + not_ipv4,
                    "SSID: 33 bytes; a network name has at most 32 bytes.", wpa_length,
                    "Password: holds a double quote (\"), which ends the value early for the "
                    "printer."}}));

// The table compares text only. The field member is separate from the label that starts a line, so
// a wrong field would pass there and has to be checked here.
TEST(ValueChecksFieldTest, EachProblemNamesItsField) {
    // Two faults far apart: an IP of three parts and a passphrase of one character. The valid
    // values between them add nothing, so indexes 0 and 1 must be the IP and the password.
    const auto problems = check_values({"1.2.3", "255.255.255.0", "192.168.1.1", "Office", "x"});
    // ASSERT and not EXPECT: with fewer problems, the indexing below would run past the end of the
    // vector.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].field, FormField::ip);
    EXPECT_EQ(problems[1].field, FormField::password);

    // A blank is asked about in the field it is in, so that No goes back there.
    const auto blanks =
        check_values({"192.168.1.100", "255.255.255.0", "192.168.1.1", "Shop ", " secret99"});
    // One problem for each blank: "Shop " ends with one, " secret99" starts with one, and the SSID
    // is reported first.
    ASSERT_EQ(blanks.size(), 2u);
    EXPECT_EQ(blanks[0].field, FormField::ssid);
    EXPECT_EQ(blanks[1].field, FormField::password);
    // The passphrase is in no line, nor among the values a translation fills in.
    for (const ValueProblem& problem : blanks) {
        // The English wording is pinned by the passphrase rows of the table; the values are a
        // second path by which the passphrase could be shown. Searching for secret99 without its
        // blank also catches a trimmed copy.
        for (const std::string& value : problem.message.values) {
            EXPECT_EQ(value.find("secret99"), std::string::npos) << value;
        }
    }
}

}  // namespace
