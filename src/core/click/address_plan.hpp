// Which address each printer of a row gets, so that no two printers end up on one
// address: listed (one --ip per printer, in order) or counted up from the first
// (.100, .101, ...) within the netmask's network.
#pragma once

#include <string>
#include <vector>

#include "printing/printer_choice.hpp"

struct PlannedSend {
    PrinterChoice printer;
    std::string ip;
};

struct AddressPlan {
    std::vector<PlannedSend> sends;
    // Why the plan cannot be carried out, one line naming the printers concerned;
    // empty when it can.
    std::string error;
};

// `printers` in the order they get the block, at least one; `ips` as given, at
// least one. With `consecutive`, the one address is the first printer's and each next
// printer gets the next one, which must stay inside the network of `netmask` and be
// neither its broadcast address nor `gateway`.
AddressPlan plan_addresses(const std::vector<PrinterChoice>& printers,
                           const std::vector<std::string>& ips, bool consecutive,
                           const std::string& netmask, const std::string& gateway);
