/*
 * Tests the way from what a computer reports about its printers to the list an operator chooses
 * from. A device ID, taken out of the raw reply, is parsed into maker, model and serial number;
 * these, with the node or port, make the label of each entry. The list then sets the order,
 * chooses a printer only where there is no doubt, and otherwise supplies the texts that say what
 * to do. The last tests cover keeping a choice when the list is built anew and the value that
 * reaches a printer from the command line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/device_id.hpp"
#include "devices/printer_list.hpp"

namespace {

// The ID is a std::string because one case has a zero byte inside, which a plain C string would
// end at.
struct DeviceIdCase {
    const char* name;
    std::string id;
    std::string maker;
    std::string model;
};

void PrintTo(const DeviceIdCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceIdTest : public testing::TestWithParam<DeviceIdCase> {};

TEST_P(DeviceIdTest, FindsMakerAndModel) {
    const PrinterIdentity identity = parse_device_id(GetParam().id);
    EXPECT_EQ(identity.maker, GetParam().maker);
    EXPECT_EQ(identity.model, GetParam().model);
}

// Keys match in any case, spaces around keys and values are dropped, and the first key of a kind
// wins. Only the first colon of a field divides it, so Acme:Europe stays whole. The length of 22
// is given because the literal holds a zero byte; it must be changed along with the text. Text
// that is not valid UTF-8 is read as Latin-1, so E9 becomes C3 A9. The controls from 80 to 9F are
// dropped in either encoding, as C2 85 or as a lone 85.
INSTANTIATE_TEST_SUITE_P(
    Fields, DeviceIdTest,
    testing::Values(
        DeviceIdCase{"short_keys", "MFG:Acme;MDL:Receipt 80;CMD:ESC/POS;", "Acme", "Receipt 80"},
        DeviceIdCase{"long_keys", "MANUFACTURER:Acme;COMMAND SET:ESC/POS;MODEL:Label 4;", "Acme",
                     "Label 4"},
        DeviceIdCase{"keys_in_any_case_and_spaces", " mfg : Acme ; Mdl:  Kitchen ", "Acme",
                     "Kitchen"},
        DeviceIdCase{"no_trailing_semicolon", "MDL:Receipt 80;MFG:Acme", "Acme", "Receipt 80"},
        DeviceIdCase{"several_semicolons", ";;MFG:Acme;;;MDL:R;;", "Acme", "R"},
        DeviceIdCase{"first_of_each_wins", "MFG:Acme;MANUFACTURER:Other;MDL:A;MODEL:B;", "Acme",
                     "A"},
        DeviceIdCase{"model_missing", "MFG:Acme;CMD:ESC/POS;", "Acme", ""},
        DeviceIdCase{"maker_missing", "MDL:Receipt 80;", "", "Receipt 80"},
        DeviceIdCase{"empty", "", "", ""},
        DeviceIdCase{"no_colons", "garbage;more garbage", "", ""},
        DeviceIdCase{"colon_in_value", "MFG:Acme:Europe;MDL:X", "Acme:Europe", "X"},
        DeviceIdCase{"control_bytes_dropped", std::string("MFG:Ac\x01me\r\n;MDL:R\0 80;", 22),
                     "Acme", "R 80"},
        DeviceIdCase{"utf8_kept",
                     "MFG:Caf\xC3\xA9;MDL:\xE2\x82\xAC"
                     "1;",
                     "Caf\xC3\xA9",
                     "\xE2\x82\xAC"
                     "1"},
        DeviceIdCase{"latin1_read_as_such", "MFG:Caf\xE9;MDL:X;", "Caf\xC3\xA9", "X"},
        DeviceIdCase{"c1_controls_dropped",
                     "MFG:A\xC2\x85"
                     "cme;MDL:R\x85"
                     "80\xE9;",
                     "Acme", "R80\xC3\xA9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceIdTest, FindsTheSerialNumberUnderEachOfItsKeys) {
    EXPECT_EQ(parse_device_id("MFG:Acme;SN:A-1234;MDL:R;").serial_number, "A-1234");
    // Two serial number keys in one ID: the first one wins, as with maker and model, and its
    // spaces are trimmed.
    EXPECT_EQ(parse_device_id("sern: 77 ;SN:other;").serial_number, "77");
    EXPECT_EQ(parse_device_id("SERIALNUMBER:X9;").serial_number, "X9");
    EXPECT_EQ(parse_device_id("MFG:Acme;MDL:R;").serial_number, "");
}

// Keeps the order of the list, so that one comparison checks both the names and the sorting.
std::vector<std::string> labels_of(const PrinterList& list) {
    std::vector<std::string> labels;
    for (const PrinterEntry& entry : list.entries) {
        labels.push_back(entry.label);
    }
    return labels;
}

// A reply to GET_DEVICE_ID: the length first, two bytes included.
TEST(DeviceIdTest, ReadsTheIdOutOfAReply) {
    const std::string id = "MFG:Acme;MDL:Label 2;";
    // The length counts its own two bytes: the ID has 21 characters, so the bytes are 00 17 here
    // and 17 00 in the other order. Read the wrong way round, that would be 5888, far more than
    // the reply holds, which is how the two orders can be told apart.
    const std::string big = std::string{'\0', static_cast<char>(id.size() + 2)} + id;
    const std::string little = std::string{static_cast<char>(id.size() + 2), '\0'} + id;
    // The length 7F 7F is 32639 in either order, so it cannot be right and the rest of the reply
    // is taken. A length of 2 covers only itself and leaves an empty ID. Replies too short to hold
    // a length must give an empty ID as well, without reading past their end.
    const std::pair<std::string, std::string> cases[] = {
        {big, id},
        {little, id},
        // Padding after the ID is not part of it.
        {big + std::string(10, '\0'), id},
        // A length that fits neither way: all the reply holds.
        {std::string{'\x7f', '\x7f'} + id, id},
        {std::string{'\0', '\x02'}, ""},
        {std::string{'\0'}, ""},
        {"", ""},
    };
    for (const auto& [reply, expected] : cases) {
        EXPECT_EQ(device_id_from_reply(reply), expected) << testing::PrintToString(reply);
    }
}

// Shared by the list tests. The nodes lp1 and lp10 are there for the sorting, the third printer
// has no device ID and so no name, and none of them has a serial number.
const FoundUsbPrinter receipt{"lp0", "/dev/usb/lp0", "MFG:Acme;MDL:Receipt 80;", ""};
const FoundUsbPrinter kitchen{"lp1", "/dev/usb/lp1", "MANUFACTURER:Bistro;MODEL:K2;", ""};
const FoundUsbPrinter anonymous{"lp10", "/dev/usb/lp10", "", ""};

TEST(PrinterListTest, TwoPrintersAreNamedInOrderAndNeitherIsChosen) {
    // Given out of order on purpose. USB printers come before serial ports, and numbers in names
    // are compared as numbers: ttyUSB9 stands before ttyUSB10, which plain text order would turn
    // round. The entries checked by index below rely on this order.
    const PrinterList list = make_printer_list(
        {{anonymous, kitchen, receipt}, {"ttyUSB10", "ttyACM0", "ttyUSB9"}}, true);
    EXPECT_EQ(labels_of(list),
              (std::vector<std::string>{"USB: Acme Receipt 80 (lp0)", "USB: Bistro K2 (lp1)",
                                        "USB printer (lp10)", "Serial: ttyACM0", "Serial: ttyUSB9",
                                        "Serial: ttyUSB10"}));
    EXPECT_FALSE(list.chosen.has_value());
    EXPECT_EQ(list.entries[1].choice.kind, PrinterChoice::Kind::usb_device);
    EXPECT_EQ(list.entries[1].choice.name, "/dev/usb/lp1");
    EXPECT_EQ(list.entries[4].choice.kind, PrinterChoice::Kind::serial);
    EXPECT_EQ(list.entries[4].choice.name, "ttyUSB9");
    EXPECT_EQ(list.entries[4].choice.baudrate, 19200);
}

TEST(PrinterListTest, OnePrinterIsChosen) {
    // The serial port does not stand in the way: one USB printer is enough for a choice, however
    // many ports are listed.
    const PrinterList list = make_printer_list({{kitchen}, {"ttyS0"}}, true);
    EXPECT_EQ(labels_of(list), (std::vector<std::string>{"USB: Bistro K2 (lp1)", "Serial: ttyS0"}));
    EXPECT_EQ(list.chosen, 0u);
}

TEST(PrinterListTest, WithoutTheLibrarysHelpTheFirstEntryIsUsb) {
    // The last argument says whether the library can open a printer it is given by name. With
    // false the list starts with the general USB entry, which is chosen even when no printer was
    // found.
    const PrinterList none = make_printer_list({{}, {"COM3"}}, false);
    EXPECT_EQ(labels_of(none), (std::vector<std::string>{"USB", "Serial: COM3"}));
    EXPECT_EQ(none.chosen, 0u);
    EXPECT_EQ(none.entries[0].choice.kind, PrinterChoice::Kind::usb);
    EXPECT_EQ(english(none.placeholder), "");
    // A library that cannot open a chosen printer: today's "USB" only.
    const PrinterList maker = make_printer_list({{receipt, kitchen}, {}}, false);
    EXPECT_EQ(labels_of(maker), std::vector<std::string>{"USB"});
    EXPECT_EQ(maker.chosen, 0u);
}

// A library that names printers and finds none: no entry that looks like a printer,
// and the row says that none is connected.
TEST(PrinterListTest, WithALibraryThatNamesPrintersNoneConnectedSaysSo) {
    // With true and nothing found the list stays empty, so the placeholder and the error text have
    // to tell the operator what is the matter.
    const PrinterList nothing = make_printer_list({{}, {}}, true);
    EXPECT_TRUE(nothing.entries.empty());
    EXPECT_EQ(nothing.chosen, std::nullopt);
    EXPECT_EQ(english(nothing.placeholder), "No printer is connected");
    EXPECT_STREQ(nothing.nothing_chosen_error, form_texts::no_printer_error);

    const PrinterList ports = make_printer_list({{}, {"ttyUSB0"}}, true);
    EXPECT_EQ(labels_of(ports), std::vector<std::string>{"Serial: ttyUSB0"});
    // A serial port is not known to be a printer: the operator chooses it.
    EXPECT_EQ(ports.chosen, std::nullopt);
    // Nearly every computer has a ttyS0: the row and a click say what is the case.
    EXPECT_EQ(english(ports.placeholder),
              "No USB printer is connected: connect one, or choose a serial port");
    EXPECT_STREQ(ports.nothing_chosen_error, form_texts::no_usb_printer_error);

    EXPECT_EQ(english(make_printer_list({{kitchen}, {}}, true).placeholder), "");
    // The same printer twice is enough for this case: two USB entries mean that none is chosen,
    // and the error asks for a choice instead of saying that no printer is there.
    EXPECT_STREQ(make_printer_list({{kitchen, kitchen}, {}}, true).nothing_chosen_error,
                 form_texts::choose_printer_error);
}

TEST(PrinterListTest, AChoiceStaysWhileItsPrinterIsListed) {
    const PrinterList two = make_printer_list({{receipt, kitchen}, {"ttyUSB0"}}, true);
    // The earlier choice is found again by its label, and its index in the new list is returned.
    // An index kept from the old list could point to another printer after one was plugged in or
    // taken out.
    EXPECT_EQ(choice_in_new_list(two, "USB: Bistro K2 (lp1)"), 1u);
    EXPECT_EQ(choice_in_new_list(two, "Serial: ttyUSB0"), 2u);
    // Gone, or nothing chosen before: the list's own choice, none for two printers.
    EXPECT_EQ(choice_in_new_list(two, "Serial: ttyUSB1"), std::nullopt);
    EXPECT_EQ(choice_in_new_list(two, std::nullopt), std::nullopt);
    const PrinterList one = make_printer_list({{kitchen}, {}}, true);
    // The printer chosen before is gone and a single other one is left, so the choice moves to
    // that one, as in a list built for the first time.
    EXPECT_EQ(choice_in_new_list(one, "USB: Acme Receipt 80 (lp0)"), 0u);
}

TEST(PrinterListTest, AUsbPrinterCarriesItsSerialNumber) {
    // Both sources give a serial number here, and they differ, so the test can tell which one was
    // used.
    const FoundUsbPrinter own{"lp0", "/dev/usb/lp0", "MFG:Acme;SN:ID-SERIAL;", "USB-SERIAL"};
    const FoundUsbPrinter in_id{"lp1", "/dev/usb/lp1", "MFG:Acme;SN:ID-SERIAL;", ""};
    const PrinterList list = make_printer_list({{own, in_id, kitchen}, {"ttyUSB0"}}, true);
    ASSERT_EQ(list.entries.size(), 4u);
    // The device's own serial number first, its device ID's else; none for a port.
    EXPECT_EQ(list.entries[0].serial_number, "USB-SERIAL");
    EXPECT_EQ(list.entries[1].serial_number, "ID-SERIAL");
    EXPECT_EQ(list.entries[2].serial_number, "");
    EXPECT_EQ(list.entries[3].serial_number, "");
    // The library's own choice of printer is no printer the list knows.
    EXPECT_EQ(make_printer_list({{own}, {}}, false).entries[0].serial_number, "");
}

// A printer no kernel driver holds is named by its port, after those with a node,
// and by its device's strings when it gives no device ID.
TEST(PrinterListTest, PrintersWithoutANodeAreNamedByTheirPort) {
    // The first field is the USB port and not a node name such as lp0; by_port, set afterwards,
    // marks it so, and the label then says port 1-4.
    FoundUsbPrinter label{"1-4", "/dev/bus/usb/001/005", "MFG:Zebra;MDL:ZD 1;", ""};
    label.by_port = true;
    // With an empty device ID the name comes from the manufacturer and product strings, cleaned in
    // the same way as an ID: the space and the control byte go, and the Latin-1 byte FC becomes C3
    // BC.
    FoundUsbPrinter strings{"1-10.2", "/dev/bus/usb/001/009", "", "S1"};
    strings.by_port = true;
    strings.manufacturer = " Bistro\x01";
    strings.product =
        "K\xFC"
        "che";  // Latin-1
    FoundUsbPrinter nameless{"1-2", "/dev/bus/usb/001/003", "", ""};
    nameless.by_port = true;
    // The printer with a node moves to the front although it is given third. The others keep the
    // order they were given in here, so port 1-2 comes last.
    const PrinterList list = make_printer_list({{label, strings, kitchen, nameless}, {}}, true);
    EXPECT_EQ(labels_of(list),
              (std::vector<std::string>{"USB: Bistro K2 (lp1)", "USB: Zebra ZD 1 (port 1-4)",
                                        "USB: Bistro K\xC3\xBC"
                                        "che (port 1-10.2)",
                                        "USB printer (port 1-2)"}));
    EXPECT_EQ(list.entries[1].choice.kind, PrinterChoice::Kind::usb_device);
    EXPECT_EQ(list.entries[1].choice.name, "/dev/bus/usb/001/005");
    EXPECT_EQ(list.entries[2].serial_number, "S1");
    // A printer without any name is still a printer, so when it is the only one it is chosen.
    EXPECT_EQ(make_printer_list({{nameless}, {}}, true).chosen, 0u);
}

// What the command line takes to reach each listed printer: a node for --device,
// nothing for the library's own choice or a serial port.
TEST(PrinterListTest, EachUsbPrinterHasItsDeviceOptionValue) {
    FoundUsbPrinter by_port{"1-4", "/dev/bus/usb/001/005", "MFG:Zebra;MDL:ZD 1;", ""};
    by_port.by_port = true;
    const PrinterList named = make_printer_list({{by_port, kitchen}, {"ttyUSB0"}}, true);
    std::vector<std::optional<std::string>> values;
    for (const PrinterEntry& entry : named.entries) {
        values.push_back(device_option_value(entry));
    }
    // The values follow the order of the list, not of the input: the printer with a node comes
    // first although it was passed second. A printer named by its port is reached through its path
    // under /dev/bus/usb.
    EXPECT_EQ(values, (std::vector<std::optional<std::string>>{
                          "/dev/usb/lp1", "/dev/bus/usb/001/005", std::nullopt}));
    const PrinterList maker = make_printer_list({{kitchen}, {}}, false);
    EXPECT_EQ(device_option_value(maker.entries.at(0)), std::nullopt);
}

TEST(PrinterListTest, SerialPortsSortByNameThenNumber) {
    // Names that differ only in their number sort by its value: COM2 before COM10, where plain
    // text order would put COM10 first. The general USB entry stays ahead of the ports.
    const PrinterList list = make_printer_list({{}, {"COM10", "COM2", "COM1"}}, false);
    EXPECT_EQ(labels_of(list),
              (std::vector<std::string>{"USB", "Serial: COM1", "Serial: COM2", "Serial: COM10"}));
}

}  // namespace
