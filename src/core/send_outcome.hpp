// How one send cycle ended, as a value that any front end can show: sent, or not sent
// and why.
#pragma once

#include <chrono>
#include <string>

struct SendOutcome {
    // The driver reported the write done.
    bool sent = false;
    // Why nothing was sent, in the operator's words; empty when sent.
    std::string reason;
    std::chrono::system_clock::time_point finished = std::chrono::system_clock::now();

    static SendOutcome delivered() { return {true, {}}; }
    static SendOutcome not_sent(std::string reason) { return {false, std::move(reason)}; }
};

// "Sent to the printer at HH:MM:SS (192.168.1.100)." (local time; without the
// parentheses when no address is given) or "Not sent: <reason>".
std::string status_text(const SendOutcome& outcome, const std::string& address = {});

// The command line's result for a printer given `address`: as status_text, and
// "Not sent (192.168.1.100): <reason>".
std::string result_text(const SendOutcome& outcome, const std::string& address);
