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
    // Sent: the serial port the bytes went out through, whose far end the driver
    // cannot see; empty for a USB printer, which reports the data taken.
    std::string serial_port{};
    // Sent: what the driver noted on the write that still went through (the port's
    // modem lines show no device), in its own words; empty when nothing.
    std::string note{};

    static SendOutcome delivered() { return {true, {"", {}}}; }
    static SendOutcome sent_through_port(std::string port, std::string note) {
        SendOutcome outcome = delivered();
        outcome.serial_port = std::move(port);
        outcome.note = std::move(note);
        return outcome;
    }
    static SendOutcome not_sent(Message reason) { return {false, std::move(reason)}; }
    // Words from outside (the driver's, the system's), shown as they are.
    static SendOutcome not_sent(std::string words) { return {false, verbatim(std::move(words))}; }
};

// "Sent to the printer at HH:MM:SS (192.168.1.100)." (local time; without the
// parentheses when no address is given), through a serial port "Sent out through the
// serial port ttyS0 at HH:MM:SS (192.168.1.100); the port cannot tell …" and then the
// driver's note, or "Not sent: <reason>", in English or through a window's
// translation point.
std::string status_text(const SendOutcome& outcome, const std::string& address = {});
std::string status_text(const SendOutcome& outcome, const std::string& address,
                        const Translate& translate);

// The command line's result for a printer given `address`: as status_text, and
// "Not sent (192.168.1.100): <reason>".
std::string result_text(const SendOutcome& outcome, const std::string& address);
