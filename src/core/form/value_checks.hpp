// Checks that catch the typical typo before it costs a trip to the printer: addresses
// that are not IPv4 addresses or do not fit together, a network name or passphrase
// that WPA does not allow or that starts or ends with a blank, a double quote that
// would end a value early. The printer decides what it accepts, so these are
// questions for the operator, not refusals. Each line quotes the value it is about
// ('192.168.1.100 '), so that a blank at its ends shows; the passphrase never.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "form/message.hpp"
#include "form/wifi_settings.hpp"

enum class FormField { ip, netmask, gateway, ssid, password };

struct ValueProblem {
    FormField field;
    // One line in plain words that names the field first ("IP: ..."), as a sentence
    // to translate with the values apart.
    Message message;

    // The line in English.
    std::string text() const { return english(message); }
};

// Every problem, in the form's order of fields. Meant for values that passed the
// refusals (none empty, no control characters).
std::vector<ValueProblem> check_values(const WifiSettings& settings);

// The first field in the form's order that holds nothing, where the operator is put
// after the box that asks for every item; nullopt when none is empty.
std::optional<FormField> first_empty_field(const WifiSettings& settings);

// Adds a problem after those of its field and the fields before it, keeping the
// form's order.
void add_problem(std::vector<ValueProblem>& problems, ValueProblem problem);

// The question a window asks about them, through its translation point: every
// problem on its own line, then "Send anyway?".
std::string send_anyway_question(const std::vector<ValueProblem>& problems,
                                 const Translate& translate);
