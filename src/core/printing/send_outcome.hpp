// How one send cycle ended, as a value that any front end can show: sent, or not sent
// and why.
#pragma once

#include <chrono>
#include <string>

#include "form/message.hpp"

struct SendOutcome {
    // The driver reported the write done.
    bool sent = false;
    // Why nothing was sent, for the operator: the driver's own words as they are, or a
    // sentence of the window's; empty when sent.
    Message reason{"", {}};
    std::chrono::system_clock::time_point finished = std::chrono::system_clock::now();

    static SendOutcome delivered() { return {true, {"", {}}}; }
    static SendOutcome not_sent(Message reason) { return {false, std::move(reason)}; }
    // Words from outside (the driver's, the system's), shown as they are.
    static SendOutcome not_sent(std::string words) { return {false, verbatim(std::move(words))}; }
};

// "Sent to the printer at HH:MM:SS (192.168.1.100)." (local time; without the
// parentheses when no address is given) or "Not sent: <reason>", in English or
// through a window's translation point.
std::string status_text(const SendOutcome& outcome, const std::string& address = {});
std::string status_text(const SendOutcome& outcome, const std::string& address,
                        const Translate& translate);

// The command line's result for a printer given `address`: as status_text, and
// "Not sent (192.168.1.100): <reason>".
std::string result_text(const SendOutcome& outcome, const std::string& address);
