/*
 * Checks how a list of printers is matched with IP addresses before anything is sent. A table of
 * cases feeds one parameterised test body, which plans each case once and compares the error text,
 * the addresses and the printer beside each address. The cases cover addresses listed one per
 * printer and addresses counted up from a single start, with the refusals of each. A refused plan
 * is expected to hold an error and no sends.
 */
#include "click/address_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Makes printers with distinct, numbered nodes: devices(3) gives /dev/usb/lp0, lp1 and lp2. The
// expected errors quote these names, so changing the pattern or starting at 1 breaks them. A count
// of 0 gives an empty list.
std::vector<PrinterChoice> devices(int count) {
    std::vector<PrinterChoice> printers;
    for (int index = 0; index < count; ++index) {
        printers.push_back(PrinterChoice::usb_device("/dev/usb/lp" + std::to_string(index)));
    }
    return printers;
}

// The cases fill this by position, so a field added or moved here shifts the values in every one
// of them.
struct PlanCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<PrinterChoice> printers;
    // One address per printer in the same order, or a single start address when counting up. Kept
    // as text because some cases pass a value that is no address.
    std::vector<std::string> ips;
    // True counts up from the one address: .100 for three printers gives .100, .101 and .102.
    bool consecutive;
    std::string netmask;
    std::string gateway;
    // Each printer's address in order, or the error.
    std::vector<std::string> planned;
    // The whole message, compared exactly; empty when the plan succeeds.
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlanCase. Without it, a failure would print the struct's raw bytes instead of the case's name.
void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class AddressPlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(AddressPlanTest, GivesEachPrinterItsOwnAddressOrSaysWhyNot) {
    const PlanCase& c = GetParam();
    const AddressPlan plan = plan_addresses(c.printers, c.ips, c.consecutive, c.netmask, c.gateway);
    EXPECT_EQ(plan.error, c.error);
    std::vector<std::string> planned;
    // Runs over the planned sends, not the printers, so a refused plan skips the loop and leaves
    // the list empty, as its case expects.
    for (std::size_t index = 0; index < plan.sends.size(); ++index) {
        planned.push_back(plan.sends[index].ip);
        // Catches right addresses handed to the wrong printers, which comparing addresses alone
        // would miss.
        EXPECT_EQ(plan.sends[index].printer.name, c.printers[index].name);
    }
    // Comparing whole lists also fails on a missing or extra send.
    EXPECT_EQ(planned, c.planned);
}

const std::string mask24 = "255.255.255.0";
const std::string gateway = "192.168.1.1";

INSTANTIATE_TEST_SUITE_P(
    Plans, AddressPlanTest,
    testing::Values(
        PlanCase{"one_printer",
                 {PrinterChoice::usb()},
                 {"192.168.1.100"},
                 false,
                 mask24,
                 gateway,
                 {"192.168.1.100"},
                 ""},
        PlanCase{"one_printer_counted_up_is_just_its_address",
                 devices(1),
                 {"192.168.1.100"},
                 true,
                 mask24,
                 gateway,
                 {"192.168.1.100"},
                 ""},
        PlanCase{"listed_in_order",
                 devices(3),
                 {"192.168.1.7", "192.168.1.100", "192.168.1.50"},
                 false,
                 mask24,
                 gateway,
                 {"192.168.1.7", "192.168.1.100", "192.168.1.50"},
                 ""},
        PlanCase{"counted_up",
                 devices(3),
                 {"192.168.1.100"},
                 true,
                 mask24,
                 gateway,
                 {"192.168.1.100", "192.168.1.101", "192.168.1.102"},
                 ""},
        PlanCase{"counted_up_across_a_dot_in_a_larger_network",
                 devices(3),
                 {"10.0.0.254"},
                 true,
                 "255.255.0.0",
                 "10.0.0.1",
                 {"10.0.0.254", "10.0.0.255", "10.0.1.0"},
                 ""},
        PlanCase{"one_address_for_two_printers",
                 devices(2),
                 {"192.168.1.100"},
                 false,
                 mask24,
                 gateway,
                 {},
                 "/dev/usb/lp0 and /dev/usb/lp1 would both get '192.168.1.100': give --ip once "
                 "for each printer, or --consecutive to count up from it"},
        PlanCase{"listed_twice",
                 devices(3),
                 {"192.168.1.100", "192.168.1.101", "192.168.1.100"},
                 false,
                 mask24,
                 gateway,
                 {},
                 "/dev/usb/lp0 and /dev/usb/lp2 would both get '192.168.1.100'"},
        PlanCase{"listed_twice_written_otherwise",
                 devices(2),
                 {"192.168.1.100", "192.168.001.100"},
                 false,
                 mask24,
                 gateway,
                 {},
                 "/dev/usb/lp0 and /dev/usb/lp1 would both get '192.168.1.100'"},
        PlanCase{"fewer_addresses_than_printers",
                 devices(3),
                 {"192.168.1.100", "192.168.1.101"},
                 false,
                 mask24,
                 gateway,
                 {},
                 "2 addresses (--ip) for 3 printers: give --ip once for each printer"},
        PlanCase{"more_addresses_than_printers",
                 {PrinterChoice::usb()},
                 {"192.168.1.100", "192.168.1.101"},
                 false,
                 mask24,
                 gateway,
                 {},
                 "2 addresses (--ip) for 1 printer: give --ip once for each printer"},
        PlanCase{"counted_up_into_the_broadcast_address",
                 devices(3),
                 {"192.168.1.253"},
                 true,
                 mask24,
                 gateway,
                 {},
                 "/dev/usb/lp2 would get 192.168.1.255, the broadcast address of the network "
                 "192.168.1.0/24"},
        PlanCase{"counted_up_onto_the_gateway",
                 devices(3),
                 {"192.168.1.100"},
                 true,
                 mask24,
                 "192.168.1.102",
                 {},
                 "/dev/usb/lp2 would get 192.168.1.102, the gateway's address"},
        PlanCase{"counted_up_out_of_a_31",
                 devices(3),
                 {"10.0.0.0"},
                 true,
                 "255.255.255.254",
                 "10.0.0.9",
                 {},
                 "/dev/usb/lp2 would get an address outside the network 10.0.0.0/31: counting "
                 "up from '10.0.0.0' leaves room for 2 printers"},
        PlanCase{"counted_up_out_of_a_32",
                 devices(2),
                 {"10.0.0.5"},
                 true,
                 "255.255.255.255",
                 "10.0.0.9",
                 {},
                 "/dev/usb/lp1 would get an address outside the network 10.0.0.5/32: counting "
                 "up from '10.0.0.5' leaves room for 1 printer"},
        PlanCase{"counted_up_past_the_last_address",
                 devices(2),
                 {"255.255.255.255"},
                 true,
                 "255.255.255.255",
                 "10.0.0.9",
                 {},
                 "/dev/usb/lp1 would get an address outside the network 255.255.255.255/32: "
                 "counting up from '255.255.255.255' leaves room for 1 printer"},
        PlanCase{"counting_up_needs_one_address",
                 devices(2),
                 {"192.168.1.100", "192.168.1.200"},
                 true,
                 mask24,
                 gateway,
                 {},
                 "--consecutive counts up from one --ip; give --ip once"},
        PlanCase{"counting_up_needs_an_address",
                 devices(2),
                 {"printer-1"},
                 true,
                 mask24,
                 gateway,
                 {},
                 "--consecutive counts up from an IPv4 address; 'printer-1' is not one"},
        PlanCase{"counting_up_needs_a_netmask",
                 devices(2),
                 {"192.168.1.100"},
                 true,
                 "255.0.255.0",
                 gateway,
                 {},
                 "--consecutive counts up inside the netmask's network; '255.0.255.0' is not a "
                 "netmask"},
        PlanCase{
            "one_printer_named_twice",
            {PrinterChoice::usb_device("/dev/usb/lp0"), PrinterChoice::usb_device("/dev/usb/lp0")},
            {"192.168.1.100"},
            true,
            mask24,
            gateway,
            {},
            "/dev/usb/lp0 is named twice"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
