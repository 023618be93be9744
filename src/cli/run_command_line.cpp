#include "run_command_line.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include "click/address_plan.hpp"
#include "command_line_options.hpp"
#include "command_line_record.hpp"
#include "devices/printer_list.hpp"
#include "form/message.hpp"
#include "form/utf8.hpp"
#include "form/value_checks.hpp"
#include "form/wifi_settings.hpp"
#include "network/local_addresses.hpp"
#include "network/printer_network.hpp"
#include "network/watch_texts.hpp"
#include "network_wait.hpp"
#include "passphrase_line.hpp"
#include "printing/diagnostics.hpp"
#include "printing/printer_choice.hpp"
#include "printing/send_cycle.hpp"
#include "printing/thread_work.hpp"
#include "typed_passphrase.hpp"

namespace {

void report_error(const std::string& text) {
    std::cerr << program_name << ": " << text << std::endl;
}

std::optional<std::string> read_passphrase(const CommandLineOptions& options,
                                           const ProgramStart& start) {
    if (options.password_from_stdin) {
        if (start.asks_at_terminal) {
            if (std::optional<std::string> typed =
                    read_typed_passphrase("Passphrase for " + options.ssid + ": ")) {
                return typed;
            }
        }
        return passphrase_line(std::cin);
    }
    // The path is UTF-8 here; as a path it is the system's own: UTF-16 on Windows, so
    // that a folder outside the ANSI code page (C:\Users\王伟) opens.
    const std::string& name = *options.password_file;
    std::ifstream file(std::filesystem::path(std::u8string(name.begin(), name.end())),
                       std::ios::binary);
    if (!file) {
        report_error("cannot read the passphrase from " + in_quotes(*options.password_file) + ": " +
                     std::strerror(errno));
        return std::nullopt;
    }
    return passphrase_line(file);
}

// What is wrong with the values, one line each; empty when they may be sent.
std::vector<std::string> input_problems(const WifiSettings& settings) {
    const std::pair<const char*, const std::string*> values[] = {
        {"--ip", &settings.ip},
        {"--netmask", &settings.netmask},
        {"--gateway", &settings.gateway},
        {"--ssid", &settings.ssid},
        {"the passphrase", &settings.password},
    };
    std::vector<std::string> problems;
    for (const auto& [name, value] : values) {
        if (value->empty()) {
            problems.push_back(std::string(name) + " is empty");
        } else if (!is_valid_utf8(*value)) {
            problems.push_back(std::string(name) +
                               " is not valid UTF-8: was it typed in another encoding?");
        } else if (has_control_characters(*value)) {
            problems.push_back(std::string(name) +
                               " holds a line break or another control character");
        }
    }
    return problems;
}

// Appends the lines not there yet, in their order.
void add_new_lines(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    for (const std::string& line : more) {
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
            lines.push_back(line);
        }
    }
}

// A check's line, saying so when the value it is about is a default the user did not
// give, and which option sets another.
std::string problem_line(const ValueProblem& problem, const CommandLineOptions& options) {
    const auto defaulted = [&](bool given, const std::string& value, const char* what,
                               const char* option) {
        return given ? std::string()
                     : " (" + value + " is the default " + what + "; set another with " + option +
                           ".)";
    };
    switch (problem.field) {
        case FormField::ip:
            return problem.text() +
                   defaulted(options.ip_given, options.ips.front(), "IP address", "--ip");
        case FormField::netmask:
            return problem.text() +
                   defaulted(options.netmask_given, options.netmask, "netmask", "--netmask");
        case FormField::gateway:
            return problem.text() +
                   defaulted(options.gateway_given, options.gateway, "gateway", "--gateway");
        case FormField::ssid:
        case FormField::password:
            break;
    }
    return problem.text();
}

// One line per printer or port for scripts: the value --device or --serial takes, the
// name the window shows and the serial number, separated by tabs. The entry for
// whichever USB printer the library finds has no such value and is not printed.
int list_connected() {
    const PrinterList list = list_printers();
    bool any = false;
    bool library_finds_one = false;
    for (const PrinterEntry& entry : list.entries) {
        const std::optional<std::string> value = entry.choice.kind == PrinterChoice::Kind::serial
                                                     ? entry.choice.name
                                                     : device_option_value(entry);
        if (!value) {
            library_finds_one = true;
            continue;
        }
        std::cout << *value << '\t' << entry.label << '\t' << entry.serial_number << '\n';
        any = true;
    }
    std::cout << std::flush;
    if (library_finds_one) {
        report_error(
            "this driver library cannot name USB printers: without --device or --serial the "
            "settings go to the USB printer it finds");
    } else if (!any) {
        report_error("no printer and no serial port is connected");
    }
    return exit_all_sent;
}

// --device opens exactly the file it names. A value that is not a path but a printer's
// short name as the window shows it ("lp0", "port 1-4") is refused, with the path to
// give where such a printer is connected.
std::optional<std::string> short_name_problem(const std::string& device) {
    if (device.find_first_of("/\\") != std::string::npos) {
        return std::nullopt;
    }
    const std::string name = device.rfind("port ", 0) == 0 ? device.substr(5) : device;
    for (const FoundUsbPrinter& printer : find_connected_devices().usb_printers) {
        if (printer.node == name) {
            return "--device " + in_quotes(device) + ": give the printer's path, --device " +
                   printer.path + " (" + program_name + " --list shows each printer's)";
        }
    }
    return "--device " + in_quotes(device) + ": no USB printer " + in_quotes(name) +
           " is connected; --device takes a printer's path as " + program_name +
           " --list shows it, such as /dev/usb/lp0";
}

std::vector<PrinterChoice> printers_of(const CommandLineOptions& options) {
    if (options.serial_port) {
        return {PrinterChoice::serial(*options.serial_port, options.baud)};
    }
    if (options.devices.empty()) {
        return {PrinterChoice::usb()};
    }
    std::vector<PrinterChoice> printers;
    for (const std::string& device : options.devices) {
        printers.push_back(PrinterChoice::usb_device(device));
    }
    return printers;
}

// What stops a run from writing to the printers, one line each: a --device that names
// no USB printer (or a printer by its short name), or, with no printer named, several USB printers
// connected, for the operator to choose from.
std::vector<std::string> printer_problems(const CommandLineOptions& options) {
    std::vector<std::string> problems;
    for (const std::string& device : options.devices) {
        if (std::optional<std::string> why = short_name_problem(device)) {
            problems.push_back(std::move(*why));
        } else if (std::optional<std::string> why_not = why_not_a_usb_printer(device)) {
            problems.push_back(std::move(*why_not));
        }
    }
    if (options.serial_port || !options.devices.empty()) {
        return problems;
    }
    std::vector<std::string> choices;
    for (const PrinterEntry& entry : make_printer_list(find_connected_devices(), true).entries) {
        if (const std::optional<std::string> value = device_option_value(entry)) {
            choices.push_back("--device " + *value + " for " + entry.label);
        }
    }
    if (choices.size() > 1) {
        problems.push_back(std::to_string(choices.size()) +
                           " USB printers are connected: name the one to set up with --device");
        problems.insert(problems.end(), choices.begin(), choices.end());
    }
    return problems;
}

// A printer to watch once its send has ended now, with whether this computer has an
// address in its network: from outside, a printer that does not answer may be one
// this computer cannot see.
WatchedPrinter watched_printer(const PlannedSend& send, const std::string& netmask,
                               bool answered_before) {
    WatchedPrinter printer{.name = describe(send.printer),
                           .ip = send.ip,
                           .sent = PrinterWatch::Clock::now(),
                           .answered_before = answered_before};
    if (const std::optional<PrinterNetwork> network = printer_network(send.ip, netmask)) {
        printer.network = network->name();
        printer.outside = !is_on_network(*network, local_ipv4_addresses());
    }
    return printer;
}

SendOutcome send_to(const PrinterChoice& printer, const WifiCommandBlock& block,
                    const std::function<void()>& taken = {}) {
    Printer dev;
    try {
        return run_send_cycle(dev, block, printer, taken);
    } catch (const std::exception& error) {
        report_error(error.what());
        return SendOutcome::not_sent(error.what());
    }
}

struct TimedSend {
    // Nullopt when the cycle was given up.
    std::optional<SendOutcome> outcome;
    // When the driver reported the write done, if it did before the cycle was given
    // up: then only the close did not return, and the printer has the settings.
    std::optional<std::chrono::system_clock::time_point> taken;
};

// The cycle on a thread of its own, given up after `timeout_seconds`: a driver library
// that never returns must not hold a script for ever. The thread is left where it is;
// the program ends without waiting for it (leave_program).
TimedSend send_within(const PrinterChoice& printer, const WifiCommandBlock& block,
                      std::int32_t timeout_seconds) {
    if (timeout_seconds == 0) {
        return {send_to(printer, block), std::nullopt};
    }
    // Shared with the thread, which may outlive this run.
    struct Taken {
        std::mutex mutex;
        std::optional<std::chrono::system_clock::time_point> when;
    };
    const auto taken = std::make_shared<Taken>();
    try {
        std::optional<SendOutcome> outcome =
            run_within<SendOutcome>(std::chrono::seconds(timeout_seconds), [printer, block, taken] {
                return send_to(printer, block, [&taken] {
                    const std::lock_guard lock(taken->mutex);
                    taken->when = std::chrono::system_clock::now();
                });
            });
        const std::lock_guard lock(taken->mutex);
        return {std::move(outcome), taken->when};
    } catch (const std::system_error& error) {
        report_error(std::string("no thread could be started for the send: ") + error.what());
        return {SendOutcome::not_sent(error.what()), std::nullopt};
    }
}

// The record's line of a printer no watch follows.
void write_unwatched(CommandLineRecord& record, const PlannedSend& send,
                     const SendOutcome& outcome) {
    SendRecordRow row = record.row(send, outcome);
    row.network =
        outcome.sent ? record_words::not_watched_without_wait : record_words::not_watched_not_sent;
    record.write(row);
}

}  // namespace

int run_command_line(const std::vector<std::string>& arguments, const ProgramStart& start) {
    const ParsedCommandLine parsed = parse_command_line(arguments, start.more_help);
    switch (parsed.action) {
        case ParsedCommandLine::Action::help:
            std::cout << parsed.text << std::flush;
            return exit_all_sent;
        case ParsedCommandLine::Action::version:
            std::cout << parsed.text << std::endl;
            return exit_all_sent;
        case ParsedCommandLine::Action::usage_error:
            report_error(parsed.text);
            return exit_usage;
        case ParsedCommandLine::Action::list:
            return list_connected();
        case ParsedCommandLine::Action::run:
            break;
    }
    const CommandLineOptions& options = parsed.options;
    // For this run only: a process may run the window's cycles afterwards.
    show_diagnostic_lines(!options.quiet);
    const struct DiagnosticsBack {
        ~DiagnosticsBack() { show_diagnostic_lines(true); }
    } diagnostics_back;
    const std::optional<std::string> password = read_passphrase(options, start);
    if (!password) {
        return exit_usage;
    }
    const AddressPlan plan = plan_addresses(printers_of(options), options.ips, options.consecutive,
                                            options.netmask, options.gateway);
    if (!plan.error.empty()) {
        report_error(plan.error);
        return exit_usage;
    }
    std::vector<WifiSettings> each_settings;
    for (const PlannedSend& send : plan.sends) {
        each_settings.push_back(
            {send.ip, options.netmask, options.gateway, options.ssid, *password});
    }
    // Every line once: the printers share all values but their addresses.
    std::vector<std::string> refusals;
    for (const WifiSettings& settings : each_settings) {
        add_new_lines(refusals, input_problems(settings));
    }
    if (!refusals.empty()) {
        for (const std::string& refusal : refusals) {
            report_error(refusal);
        }
        return exit_usage;
    }

    // Values that look wrong stop the run unless --force says to send them anyway.
    std::vector<std::string> problems;
    for (const WifiSettings& settings : each_settings) {
        std::vector<std::string> lines;
        for (const ValueProblem& problem : check_values(settings)) {
            lines.push_back(problem_line(problem, options));
        }
        add_new_lines(problems, lines);
    }
    // With --wait, a device that already answers at an address would be taken for the
    // printer given it.
    std::vector<bool> answered_before(plan.sends.size(), false);
    if (options.wait_seconds) {
        std::vector<std::string> addresses;
        for (const PlannedSend& send : plan.sends) {
            addresses.push_back(send.ip);
        }
        answered_before = answering_now(addresses);
        for (std::size_t index = 0; index < addresses.size(); ++index) {
            if (answered_before[index]) {
                problems.push_back(english({watch_texts::already_answers, {addresses[index]}}));
            }
        }
    }
    for (const std::string& problem : problems) {
        report_error(options.force ? "warning: " + problem : problem);
    }
    if (!options.force && !problems.empty()) {
        report_error(
            "nothing was sent: correct the values, or give --force to send them as they are");
        return exit_usage;
    }

    const std::vector<std::string> printer_refusals = printer_problems(options);
    if (!printer_refusals.empty()) {
        for (const std::string& refusal : printer_refusals) {
            report_error(refusal);
        }
        return exit_usage;
    }

    if (options.dry_run) {
        for (const PlannedSend& send : plan.sends) {
            std::cout << describe(send.printer) << " gets " << send.ip << '\n';
        }
        for (std::size_t index = 0; index < plan.sends.size() && !options.quiet; ++index) {
            const WifiCommandBlock block = compose_wifi_block(each_settings[index]);
            std::cout << block.masked << block.text.size() + 1 << " bytes would be written to "
                      << describe(plan.sends[index].printer)
                      << ", the closing zero byte included\n";
        }
        std::cout << std::flush;
        return exit_all_sent;
    }
    CommandLineRecord record(options);
    if (!record.open()) {
        return exit_usage;
    }
    bool all_sent = true;
    bool close_returned = true;
    std::vector<WatchedPrinter> watched;
    // The rows of the printers watched, written when their watch ends.
    std::vector<SendRecordRow> watched_rows;
    for (std::size_t index = 0; index < plan.sends.size(); ++index) {
        const PlannedSend& send = plan.sends[index];
        const TimedSend timed = send_within(send.printer, compose_wifi_block(each_settings[index]),
                                            options.timeout_seconds);
        const std::optional<SendOutcome>& outcome = timed.outcome;
        if (!outcome) {
            // The library may still be busy with this printer, and would be given the
            // next one on top: the rest of the row waits for another run.
            const std::string stuck = describe(send.printer);
            const std::string limit = std::to_string(options.timeout_seconds) + " s";
            if (timed.taken) {
                // The printer took the settings; only the close is still out.
                SendOutcome delivered = send.printer.kind == PrinterChoice::Kind::serial
                                            ? SendOutcome::sent_through_port(send.printer.name, "")
                                            : SendOutcome::delivered();
                delivered.finished = *timed.taken;
                std::cout << stuck << ": " << result_text(delivered, send.ip)
                          << " The driver library did not return from closing the connection "
                             "within "
                          << limit << "." << std::endl;
                close_returned = false;
                if (options.wait_seconds) {
                    watched.push_back(
                        {stuck, send.ip, PrinterWatch::Clock::now(), answered_before[index]});
                    watched_rows.push_back(record.row(send, delivered));
                } else {
                    write_unwatched(record, send, delivered);
                }
            } else {
                const SendOutcome timed_out =
                    SendOutcome::not_sent("the driver library did not return within " + limit);
                std::cout << stuck << ": " << result_text(timed_out, send.ip) << std::endl;
                write_unwatched(record, send, timed_out);
                all_sent = false;
            }
            const SendOutcome not_tried = SendOutcome::not_sent(
                "not tried, since the driver library did not return for " + stuck);
            for (std::size_t rest = index + 1; rest < plan.sends.size(); ++rest) {
                std::cout << describe(plan.sends[rest].printer) << ": "
                          << result_text(not_tried, plan.sends[rest].ip) << std::endl;
                write_unwatched(record, plan.sends[rest], not_tried);
                all_sent = false;
            }
            break;
        }
        all_sent = all_sent && outcome->sent;
        std::cout << describe(send.printer) << ": " << result_text(*outcome, send.ip) << std::endl;
        if (outcome->sent && options.wait_seconds) {
            watched.push_back(watched_printer(send, options.netmask, answered_before[index]));
            watched_rows.push_back(record.row(send, *outcome));
        } else {
            write_unwatched(record, send, *outcome);
        }
    }
    bool all_answered = true;
    if (options.wait_seconds && !watched.empty()) {
        all_answered =
            watch_side_by_side(watched, std::chrono::seconds(*options.wait_seconds), std::cout,
                               [&](std::size_t index, const std::string& network) {
                                   watched_rows[index].network = network;
                                   record.write(watched_rows[index]);
                               });
    }
    if (record.failed()) {
        return exit_record_incomplete;
    }
    if (!all_sent) {
        return exit_not_sent;
    }
    if (!all_answered) {
        return exit_not_answered;
    }
    return close_returned ? exit_all_sent : exit_close_not_returned;
}
