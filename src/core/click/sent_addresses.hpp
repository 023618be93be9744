// What this run of the window has sent: which address went to which printer, and
// when. A row of printers set up one after another must not end with two of them on
// one address, so a click that would send an address again to a printer that may be
// another one is asked about first.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "devices/printer_list.hpp"

struct SentAddress {
    std::string ip;
    PrinterEntry printer;
    std::chrono::system_clock::time_point when;
};

// True only when both are known to be one printer: the same serial number. Two USB
// printers of one model on one port, a serial port or the printer the library finds
// cannot be told apart, so they count as possibly another printer.
bool is_same_printer(const PrinterEntry& a, const PrinterEntry& b);

class SentAddresses {
  public:
    void remember(SentAddress sent);
    // The earlier sends of `ip` to a printer that may not be `printer`, oldest first.
    std::vector<SentAddress> to_other_printers(const std::string& ip,
                                               const PrinterEntry& printer) const;
    // True when `ip` was sent to this very printer before.
    bool sent_to(const std::string& ip, const PrinterEntry& printer) const;

  private:
    std::vector<SentAddress> sent;
};

// The line the "Check the settings" question shows for an earlier send: "IP: … was
// sent to <printer> at HH:MM:SS; two printers with one address cannot both be
// reached.", the printer named as the window shows it.
Message earlier_send_line(const SentAddress& earlier, const Translate& translate);
