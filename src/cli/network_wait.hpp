// The command line's --wait: a look at each printer's address before the sends, and
// after them a watch of every printer side by side, for one limit in all. Any route
// is taken: the command line looks only when asked to.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "network/printer_watch.hpp"

// For each address, whether a device answers there now, all looked at side by side;
// an address that is not an IPv4 address is not looked at (false).
std::vector<bool> answering_now(const std::vector<std::string>& addresses);

struct WatchedPrinter {
    // How the result lines name the printer: "/dev/usb/lp0".
    std::string name;
    std::string ip;
    // When its send ended.
    PrinterWatch::TimePoint sent;
    // Something answered at its address before the send: it cannot be told from that.
    bool answered_before = false;
    // Its network ("192.168.1.0/24"), and whether this computer has no address in it.
    std::string network = {};
    bool outside = false;
};

// Watches the printers side by side from now for at most `limit` in all, and writes
// one line per printer to `out` as its watch ends ("/dev/usb/lp0: 192.168.1.100
// answers on the network (12 s after the send)."), and hands `ended` the printer's
// index and its record's network field ("answered 12"). True when every printer
// answered.
using WatchEnded = std::function<void(std::size_t index, const std::string& network)>;
bool watch_side_by_side(const std::vector<WatchedPrinter>& printers, std::chrono::seconds limit,
                        std::ostream& out, const WatchEnded& ended = {});
