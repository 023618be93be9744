/*
 * Checks the command block built from a form, and the rules that form_error applies to a form.
 * compose_wifi_block returns the bytes for the printer in text and a copy for display in masked.
 * It puts values between quotes exactly as given, even values that hold quotes themselves, so
 * faulty input has to be caught by the form's rules. The rule tests put one value into each field
 * in turn and expect form_error to return the matching text, or null for an acceptable form. A
 * separate test covers the decorated export names and their order.
 */
#include "form/wifi_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

#include "form/form_texts.hpp"
#include "printing/export_names.hpp"
#include "printing/send_cycle.hpp"

namespace {

// Its addresses have 13, 13 and 11 characters, 37 in all, and the size of the IP line below rests
// on that.
const WifiSettings initial_form_with_network{"192.168.1.100", "255.255.255.0", "192.168.1.1",
                                             "Office", "secret42"};

struct BlockCase {
    const char* name;
    // Listed as IP, netmask, gateway, SSID, password, while the block puts the SSID and WPA lines
    // first. In single_characters the values a, b, c, d, e therefore come out as d, then e, then
    // a, b, c.
    WifiSettings settings;
    std::string expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class WifiBlockTest : public testing::TestWithParam<BlockCase> {};

TEST_P(WifiBlockTest, ComposesExactBytes) {
    const BlockCase& c = GetParam();
    const WifiCommandBlock block = compose_wifi_block(c.settings);
    EXPECT_EQ(block.text, c.expected);
    // Never a zero byte of its own, never an empty last line.
    EXPECT_EQ(block.text.find('\0'), std::string::npos);
    // Counting back from the end stays in range, because the fixed parts of the block alone are 45
    // bytes.
    EXPECT_EQ(block.text.substr(block.text.size() - 2), "\r\n");
    EXPECT_NE(block.text.substr(block.text.size() - 4), "\r\n\r\n");
}

// The last argument makes each row's name part of the test name, so the names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Blocks, WifiBlockTest,
    testing::Values(BlockCase{"initial_addresses", initial_form_with_network,
                              "WLAN SSID \"Office\"\r\n"
                              "WLAN WPA \"secret42\"\r\n"
                              "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n"},
                    BlockCase{"single_characters",
                              {"a", "b", "c", "d", "e"},
                              "WLAN SSID \"d\"\r\nWLAN WPA \"e\"\r\nWLAN IP \"a\",\"b\",\"c\"\r\n"},
                    BlockCase{"blank_values_kept",
                              {" ", " ", " ", " ", " "},
                              "WLAN SSID \" \"\r\nWLAN WPA \" \"\r\nWLAN IP \" \",\" \",\" \"\r\n"},
                    BlockCase{"no_trimming_or_case_change",
                              {" 10.0.0.1 ", "Mask", "gw", " My Net ", "PaSs "},
                              "WLAN SSID \" My Net \"\r\nWLAN WPA \"PaSs \"\r\n"
                              "WLAN IP \" 10.0.0.1 \",\"Mask\",\"gw\"\r\n"},
                    BlockCase{"quotes_and_commas_unchanged",
                              {"1,2", "\"m\"", "g", "a\"b,c", "p\"w,d"},
                              "WLAN SSID \"a\"b,c\"\r\nWLAN WPA \"p\"w,d\"\r\n"
                              "WLAN IP \"1,2\",\"\"m\"\",\"g\"\r\n"},
                    BlockCase{"non_ascii_ssid_as_utf8",
                              {"1", "2", "3", "Café 网络", "пароль"},
                              "WLAN SSID \"Caf\xC3\xA9 \xE7\xBD\x91\xE7\xBB\x9C\"\r\n"
                              "WLAN WPA \"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C\"\r\n"
                              "WLAN IP \"1\",\"2\",\"3\"\r\n"}),
    [](const testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

TEST(WifiBlock, IpLineWithInitialAddressesIs55Bytes) {
    const std::string text = compose_wifi_block(initial_form_with_network).text;
    const std::string ip_line = "WLAN IP \"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\"\r\n";
    // 9 bytes up to and including the first quote, 37 of addresses, 3 for each of the two
    // separators, and 3 for the closing quote with CR LF: 9 + 37 + 6 + 3 = 55.
    EXPECT_EQ(ip_line.size(), 55u);
    EXPECT_EQ(text.substr(text.size() - ip_line.size()), ip_line);
}

TEST(WifiBlock, LengthIsFixedPartsPlusValues) {
    const WifiSettings s{"192.168.1.100", "255.255.255.0", "192.168.1.1", "net", "pass"};
    // 82 is the 14 fixed bytes of the SSID line, the 13 of the WPA line and the 55 of the IP line;
    // net adds 3 and pass adds 4, which makes 89.
    EXPECT_EQ(compose_wifi_block(s).text.size(), 82u + 3 + 4);
}

TEST(WifiBlock, MaskedCopyHidesPassphraseAndItsLength) {
    // Lengths 1, 8 and 64, and the mask has eight stars for each. A passphrase used here must not
    // occur elsewhere in the block, or the search would find it there; x is in neither the
    // commands nor the other values.
    for (const std::string& password : {"x"s, "secret42"s, std::string(64, 'p')}) {
        WifiSettings s = initial_form_with_network;
        s.password = password;
        const WifiCommandBlock block = compose_wifi_block(s);
        EXPECT_EQ(block.masked.find(password), std::string::npos) << password;
        EXPECT_NE(block.masked.find("WLAN WPA \"********\"\r\n"), std::string::npos);
        // The rest of the block is shown as sent.
        EXPECT_NE(block.masked.find("WLAN SSID \"Office\"\r\n"), std::string::npos);
        EXPECT_NE(block.masked.find("\"192.168.1.100\",\"255.255.255.0\",\"192.168.1.1\""),
                  std::string::npos);
    }
    // Two passphrases of different length give the same masked copy.
    WifiSettings short_one = initial_form_with_network, long_one = initial_form_with_network;
    short_one.password = "ab";
    long_one.password = "abcdefghijklmnopq";
    EXPECT_EQ(compose_wifi_block(short_one).masked, compose_wifi_block(long_one).masked);
}

// Each field in turn emptied (or given a control character) in a complete form.
std::vector<WifiSettings> with_each_field_set_to(const std::string& value) {
    std::vector<WifiSettings> forms;
    for (std::string WifiSettings::*field :
         {&WifiSettings::ip, &WifiSettings::netmask, &WifiSettings::gateway, &WifiSettings::ssid,
          &WifiSettings::password}) {
        // A fresh copy for each field, so exactly one field differs in each form and a rule that
        // overlooks a field fails.
        WifiSettings s = initial_form_with_network;
        s.*field = value;
        forms.push_back(s);
    }
    return forms;
}

TEST(FormRules, AnyEmptyFieldMakesTheFormIncomplete) {
    EXPECT_TRUE(is_complete(initial_form_with_network));
    for (const WifiSettings& form : with_each_field_set_to("")) {
        EXPECT_FALSE(is_complete(form));
        EXPECT_STREQ(form_error(form), form_texts::incomplete_error);
    }
    // Only zero length counts as empty. A blank is content here; check_values is what asks about
    // blanks in the SSID and the passphrase.
    EXPECT_TRUE(is_complete({" ", " ", " ", " ", " "}));
}

TEST(FormRules, ControlCharactersInAnyFieldAreRefused) {
    // The s suffix keeps the length, so "n\0l" stays three bytes; as a plain C string it would end
    // at the zero byte and be just n. The literal with \x85 is split before the b because a hex
    // escape takes in every hexadecimal digit that follows it.
    for (const std::string& bad :
         {"a\r"s, "\nb"s, "x\ty"s, "n\0l"s, "del\x7f"s, "\x1b[0m"s, "\x1f"s,
          // C1: U+0080, "next line" U+0085, U+009F
          "\xC2\x80"s,
          "a\xC2\x85"
          "b"s,
          "\xC2\x9F"s}) {
        for (const WifiSettings& form : with_each_field_set_to(bad)) {
            EXPECT_TRUE(has_control_characters(form));
            EXPECT_STREQ(form_error(form), form_texts::control_characters_error);
        }
    }
}

TEST(FormRules, OrdinaryTextIsAccepted) {
    // U+00A0 and U+00FF sit just past the C1 controls; U+2028 is no control.
    for (const char* fine : {" ", "a,b", "\"q\"", "Café", "网络", "~!@#$%^&*()",
                             "a\xC2\xA0"
                             "b",
                             "\xC3\xBF", "\xE2\x80\xA8"}) {
        for (const WifiSettings& form : with_each_field_set_to(fine)) {
            EXPECT_FALSE(has_control_characters(form)) << fine;
            // Null stands for no error. Double quotes pass this rule although they end a value
            // early in the block; check_values reports them.
            EXPECT_EQ(form_error(form), nullptr) << fine;
        }
    }
}

TEST(FormRules, TextThatIsNoUtf8IsRefused) {
    // Latin-1 "Café", a lone continuation byte, an overlong "/", a UTF-16 surrogate
    // (an unpaired one from a Windows entry), a sequence cut short.
    for (const std::string& bad :
         {"Caf\xE9"s, "\x80"s, "\xC0\xAF"s, "\xED\xA0\x80"s, "ab\xE2\x82"s}) {
        for (const WifiSettings& form : with_each_field_set_to(bad)) {
            // ED A0 80 is what utf8_from_utf16 yields for a lone 0xD800, so such an entry is
            // caught by this rule and not by the conversion.
            EXPECT_FALSE(is_valid_text(form));
            EXPECT_STREQ(form_error(form), form_texts::invalid_text_error)
                << testing::PrintToString(bad);
        }
    }
    EXPECT_TRUE(is_valid_text(initial_form_with_network));
}

TEST(FormRules, EmptinessIsReportedBeforeControlCharacters) {
    // Two faults in different fields. form_error returns a single text, so which rule comes first
    // decides what is shown.
    WifiSettings s = initial_form_with_network;
    s.ssid = "";
    s.password = "a\nb";
    EXPECT_STREQ(form_error(s), form_texts::incomplete_error);
}

TEST(ExportNamesTest, PlainThenMicrosoftThenGnuDecoration) {
    struct Case {
        const char* name;
        int argument_bytes;
        std::vector<std::string> names;
    };
    // The number after the @ is the size of the arguments in bytes, as in 32-bit stdcall names: 12
    // turns uniWrite into _uniWrite@12. The vectors are compared in order, so the undecorated name
    // has to stay first.
    for (const Case& c : {
             Case{"uniOpenUsb", 0, {"uniOpenUsb", "_uniOpenUsb@0", "uniOpenUsb@0"}},
             Case{"uniOpenCom", 8, {"uniOpenCom", "_uniOpenCom@8", "uniOpenCom@8"}},
             Case{"uniWrite", 12, {"uniWrite", "_uniWrite@12", "uniWrite@12"}},
             Case{"uniClose", 4, {"uniClose", "_uniClose@4", "uniClose@4"}},
         }) {
        EXPECT_EQ(export_names(c.name, c.argument_bytes), c.names) << c.name;
    }
}

}  // namespace
