#include "run_command_line.hpp"

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>

#include "command_line_options.hpp"
#include "printer_choice.hpp"
#include "printer_list.hpp"
#include "send_cycle.hpp"
#include "value_checks.hpp"
#include "wifi_settings.hpp"

namespace {

void report_error(const std::string& text) {
    std::cerr << program_name << ": " << text << std::endl;
}

// The first line, without the CR LF or LF that ends it; nothing else is taken off.
std::string first_line(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!in.eof() && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

std::optional<std::string> read_passphrase(const CommandLineOptions& options) {
    if (options.password_from_stdin) {
        return first_line(std::cin);
    }
    std::ifstream file(*options.password_file, std::ios::binary);
    if (!file) {
        report_error("cannot read the passphrase from " + *options.password_file + ": " +
                     std::strerror(errno));
        return std::nullopt;
    }
    return first_line(file);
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
        } else if (has_control_characters(*value)) {
            problems.push_back(std::string(name) +
                               " holds a line break or another control character");
        }
    }
    return problems;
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

SendOutcome send_to(const PrinterChoice& printer, const WifiCommandBlock& block) {
    Printer dev;
    try {
        return run_send_cycle(dev, block, printer);
    } catch (const std::exception& error) {
        report_error(error.what());
        return SendOutcome::not_sent(error.what());
    }
}

}  // namespace

int run_command_line(const std::vector<std::string>& arguments) {
    const ParsedCommandLine parsed = parse_command_line(arguments);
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
            for (const PrinterEntry& entry : list_printers().entries) {
                std::cout << entry.label << '\n';
            }
            std::cout << std::flush;
            return exit_all_sent;
        case ParsedCommandLine::Action::run:
            break;
    }
    const CommandLineOptions& options = parsed.options;
    const std::optional<std::string> password = read_passphrase(options);
    if (!password) {
        return exit_usage;
    }
    const WifiSettings settings{options.ip, options.netmask, options.gateway, options.ssid,
                                *password};
    if (const auto problems = input_problems(settings); !problems.empty()) {
        for (const std::string& problem : problems) {
            report_error(problem);
        }
        return exit_usage;
    }

    // Values that look wrong stop the run unless --force says to send them anyway.
    const std::vector<ValueProblem> problems = check_values(settings);
    for (const ValueProblem& problem : problems) {
        report_error(options.force ? "warning: " + problem.text : problem.text);
    }
    if (!options.force && !problems.empty()) {
        return exit_usage;
    }

    const WifiCommandBlock block = compose_wifi_block(settings);
    if (options.dry_run) {
        std::cout << block.masked << block.text.size() + 1
                  << " bytes would be written, the closing zero byte included" << std::endl;
        return exit_all_sent;
    }
    bool all_sent = true;
    for (const PrinterChoice& printer : printers_of(options)) {
        const SendOutcome outcome = send_to(printer, block);
        all_sent = all_sent && outcome.sent;
        std::cout << describe(printer) << ": " << status_text(outcome) << std::endl;
    }
    return all_sent ? exit_all_sent : exit_not_sent;
}
