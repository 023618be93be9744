/*
 * Checks the memory of which address was sent to which printer, used to warn before two printers
 * get the same one. A send is remembered with its printer and time; a later query for an address
 * gives back the earlier sends to printers that are not surely the one now chosen. That rests on
 * the comparison of two printer entries, which is tested first, and the last test covers the
 * sentence shown to the operator. Where printers cannot be told apart, the rule leans towards
 * asking.
 */
#include "click/sent_addresses.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// The node goes into both the label and the device path, so the same printer on another port has a
// different label. An empty serial number means that none is known.
PrinterEntry usb_device(const std::string& node, const std::string& serial_number) {
    return {"USB: Acme Receipt 80 (" + node + ")", PrinterChoice::usb_device("/dev/usb/" + node),
            serial_number};
}

struct SamenessCase {
    const char* name;
    PrinterEntry earlier;
    PrinterEntry now;
    bool same;
};

void PrintTo(const SamenessCase& c, std::ostream* os) {
    *os << c.name;
}

class SamePrinterTest : public testing::TestWithParam<SamenessCase> {};

// Each pair is compared both ways round, because the answer must not depend on which printer was
// sent to first.
TEST_P(SamePrinterTest, OnlyOneSerialNumberMakesOnePrinter) {
    EXPECT_EQ(is_same_printer(GetParam().earlier, GetParam().now), GetParam().same);
    EXPECT_EQ(is_same_printer(GetParam().now, GetParam().earlier), GetParam().same);
}

const PrinterEntry library_usb{"USB", PrinterChoice::usb(), {}};
const PrinterEntry serial_port{"Serial: ttyUSB0", PrinterChoice::serial("ttyUSB0", 19200), {}};

// Only two equal, known serial numbers make one printer; the port plays no part. Two empty serial
// numbers are equal as text but prove nothing, so even an entry compared with itself counts as
// another printer.
INSTANTIATE_TEST_SUITE_P(
    Printers, SamePrinterTest,
    testing::Values(SamenessCase{"same_serial_number", usb_device("lp0", "A1"),
                                 usb_device("lp0", "A1"), true},
                    SamenessCase{"same_serial_number_on_another_port", usb_device("lp0", "A1"),
                                 usb_device("lp1", "A1"), true},
                    SamenessCase{"another_serial_number_on_the_same_port", usb_device("lp0", "A1"),
                                 usb_device("lp0", "B2"), false},
                    SamenessCase{"another_port_no_serial_numbers", usb_device("lp0", ""),
                                 usb_device("lp1", ""), false},
                    // One model swapped on one port: nothing tells the two apart.
                    SamenessCase{"same_port_no_serial_numbers", usb_device("lp0", ""),
                                 usb_device("lp0", ""), false},
                    SamenessCase{"one_serial_number_unknown", usb_device("lp0", "A1"),
                                 usb_device("lp0", ""), false},
                    SamenessCase{"the_librarys_usb", library_usb, library_usb, false},
                    SamenessCase{"the_same_serial_port", serial_port, serial_port, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SentAddressesTest, NamesEarlierSendsToPrintersThatMayBeOthers) {
    using namespace std::chrono_literals;
    // Read once and kept, so that the times given back can be compared exactly.
    const auto at = std::chrono::system_clock::now();
    SentAddresses sent;
    sent.remember({"192.168.1.100", usb_device("lp0", "A1"), at});
    sent.remember({"192.168.1.101", library_usb, at + 1min});

    // The same printer again: nothing to ask.
    EXPECT_TRUE(sent.to_other_printers("192.168.1.100", usb_device("lp1", "A1")).empty());
    // Another printer, or one that cannot be told apart.
    const auto other = sent.to_other_printers("192.168.1.100", usb_device("lp0", "B2"));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].printer.label, "USB: Acme Receipt 80 (lp0)");
    EXPECT_EQ(other[0].when, at);
    // This entry is the very one remembered, but it has no serial number, so the earlier send is
    // still reported.
    EXPECT_EQ(sent.to_other_printers("192.168.1.101", library_usb).size(), 1u);
    // Written another way, the printer reads the same address.
    EXPECT_EQ(sent.to_other_printers("192.168.001.100", library_usb).size(), 1u);
    // Addresses not sent yet.
    EXPECT_TRUE(sent.to_other_printers("192.168.1.102", library_usb).empty());

    // A second send to one entry replaces its record: one line for it.
    sent.remember({"192.168.1.101", library_usb, at + 2min});
    // Asked for the serial port, so that the remembered USB entry counts as another printer. The
    // single result with the later time shows that the first record was replaced and not kept
    // beside the second.
    const auto again = sent.to_other_printers("192.168.1.101", serial_port);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].when, at + 2min);
}

TEST(SentAddressesTest, TheQuestionsLineNamesThePrinterAndTheTime) {
    const SentAddress earlier{"192.168.1.100", usb_device("lp0", ""),
                              std::chrono::system_clock::now()};
    const std::string line = english(earlier_send_line(earlier, untranslated));
    // The time between the two checked parts depends on the clock, so the test looks at the text
    // before and after it. A search from the back that may only start at position 0 is a test for
    // a prefix.
    EXPECT_EQ(line.rfind("IP: '192.168.1.100' was sent to USB: Acme Receipt 80 (lp0) at ", 0), 0u)
        << line;
    EXPECT_NE(line.find("; two printers with one address cannot both be reached."),
              std::string::npos);
}

}  // namespace
