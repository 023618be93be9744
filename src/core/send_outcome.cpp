/*
 * Turns a SendOutcome into one line of text; the two functions differ only when nothing was sent,
 * where result_text adds the address.
 */
#include "send_outcome.hpp"

#include "clock_time.hpp"
#include "form_texts.hpp"

std::string status_text(const SendOutcome& outcome, const std::string& address) {
    if (!outcome.sent) {
        return form_texts::not_sent + outcome.reason;
    }
    const std::string at = std::string(form_texts::sent_at) + " " + clock_time(outcome.finished);
    // Without an address the line ends right after the time.
    return address.empty() ? at + "." : at + " (" + address + ").";
}

std::string result_text(const SendOutcome& outcome, const std::string& address) {
    if (!outcome.sent) {
        return "Not sent (" + address + "): " + outcome.reason;
    }
    return status_text(outcome, address);
}
