/*
 * Words a finished send as one line for the operator. A failure gives its reason; a success gives
 * the time, with the port and the address where they are known, and the outcome's note at the end.
 */
#include "printing/send_outcome.hpp"

#include "form/form_texts.hpp"
#include "printing/clock_time.hpp"

std::string status_text(const SendOutcome& outcome, const std::string& address) {
    return status_text(outcome, address, untranslated);
}

std::string status_text(const SendOutcome& outcome, const std::string& address,
                        const Translate& translate) {
    if (!outcome.sent) {
        // The reason is translated first, then placed as an argument into the translated sentence
        // around it.
        return shown({form_texts::not_sent, {shown(outcome.reason, translate)}}, translate);
    }
    const std::string at = clock_time(outcome.finished);
    std::string text;
    // An empty port name selects the wording that mentions no port.
    if (outcome.serial_port.empty()) {
        text = address.empty() ? shown({form_texts::sent_at_time, {at}}, translate)
                               : shown({form_texts::sent_at, {at, address}}, translate);
    } else {
        const std::string& port = outcome.serial_port;
        text = address.empty()
                   ? shown({form_texts::sent_through_port_at_time, {port, at}}, translate)
                   : shown({form_texts::sent_through_port_at, {port, at, address}}, translate);
    }
    // The note is appended as it stands, without passing through translate.
    return outcome.note.empty() ? text : text + " " + outcome.note;
}

std::string result_text(const SendOutcome& outcome, const std::string& address) {
    if (!outcome.sent) {
        // The address is named here because status_text leaves it out of a failure.
        return "Not sent (" + address + "): " + english(outcome.reason);
    }
    return status_text(outcome, address);
}
