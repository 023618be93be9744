#include "click/sent_addresses.hpp"

#include <algorithm>

#include "form/ipv4.hpp"
#include "printing/clock_time.hpp"

bool is_same_printer(const PrinterEntry& a, const PrinterEntry& b) {
    return !a.serial_number.empty() && a.serial_number == b.serial_number &&
           a.choice.kind == b.choice.kind;
}

void SentAddresses::remember(SentAddress address) {
    // One record for each address and printer entry: the latest send.
    std::erase_if(sent, [&address](const SentAddress& earlier) {
        return same_address(earlier.ip, address.ip) &&
               earlier.printer.label == address.printer.label &&
               earlier.printer.serial_number == address.printer.serial_number;
    });
    sent.push_back(std::move(address));
}

std::vector<SentAddress> SentAddresses::to_other_printers(const std::string& ip,
                                                          const PrinterEntry& printer) const {
    std::vector<SentAddress> earlier;
    for (const SentAddress& address : sent) {
        if (same_address(address.ip, ip) && !is_same_printer(address.printer, printer)) {
            earlier.push_back(address);
        }
    }
    return earlier;
}

Message earlier_send_line(const SentAddress& earlier, const Translate& translate) {
    return {TRANSLATABLE("WifiSettingTool",
                         "IP: '%1' was sent to %2 at %3; two printers with one address cannot both "
                         "be reached."),
            {earlier.ip, shown_label(earlier.printer, translate), clock_time(earlier.when)}};
}

bool SentAddresses::sent_to(const std::string& ip, const PrinterEntry& printer) const {
    return std::any_of(sent.begin(), sent.end(), [&](const SentAddress& earlier) {
        return same_address(earlier.ip, ip) && is_same_printer(earlier.printer, printer);
    });
}
