#include "command_line_options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// "--password VALUE", "--passphrase=...", "--psk ...": any option that looks like
// it carries the passphrase, other than the two that say where to read it.
bool carries_passphrase(const std::string& argument) {
    const std::string name = argument.substr(0, argument.find('='));
    if (name == "--password-stdin" || name == "--password-file") {
        return false;
    }
    static constexpr const char* secret_options[] = {"--pass", "--psk", "--wpa", "--key",
                                                     "--secret"};
    return std::any_of(std::begin(secret_options), std::end(secret_options),
                       [&name](const char* start) { return name.rfind(start, 0) == 0; });
}

// SECONDS for --timeout: a whole number that fits the option's field.
std::string whole_seconds(std::string& value) {
    const bool digits =
        !value.empty() && value.size() <= 10 &&
        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits && std::stoll(value) <= std::numeric_limits<std::int32_t>::max()) {
        return {};
    }
    return "a whole number of seconds from 0 to " +
           std::to_string(std::numeric_limits<std::int32_t>::max()) + ", not " + value;
}

ParsedCommandLine usage_error(std::string text) {
    return {ParsedCommandLine::Action::usage_error, {}, std::move(text)};
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") {
            break;
        }
        if (carries_passphrase(argument)) {
            return usage_error(
                "the passphrase is never taken from the command line, where other users can "
                "read it; give it on standard input with --password-stdin, or in a file with "
                "--password-file FILE");
        }
    }

    // Listing needs nothing else, and takes nothing else.
    if (std::find(arguments.begin(), arguments.end(), "--list") != arguments.end()) {
        if (arguments.size() != 1) {
            return usage_error("--list takes no other options");
        }
        return {ParsedCommandLine::Action::list, {}, {}};
    }

    CommandLineOptions options;
    CLI::App app(
        "Puts a printer on a wireless network: writes its Wi-Fi settings to it "
        "through its driver library. Without options it opens its window.",
        program_name);
    app.set_version_flag("--version", std::string(program_name) + " " + WIFI_VERSION,
                         "Print the program's version and exit");
    app.set_help_flag("--help", "Print this help and exit");
    app.footer(
        "The passphrase is read from standard input or a file, never from the command line. "
        "Each printer gets one connection: the diagnostic lines of the send, then one result "
        "line. With --wait, one more line per printer says whether it answered on the network "
        "at its new address. Without --wait nothing is sent to the network.\n\nExit status: 0 "
        "when every printer reported the write done (and, with --wait, answered on the "
        "network), 1 when any did not take the write, 2 for a usage or input error (nothing "
        "was sent), 3 when every printer took the write but, with --wait, some did not answer "
        "on the network in time.");
    app.add_option("--ssid", options.ssid, "The network's name (SSID)")
        ->required()
        ->type_name("NAME");
    auto* from_stdin = app.add_flag("--password-stdin", options.password_from_stdin,
                                    "Read the WPA passphrase from the first line of standard "
                                    "input");
    auto* from_file = app.add_option("--password-file", options.password_file,
                                     "Read the WPA passphrase from the first line of FILE")
                          ->type_name("FILE");
    from_stdin->excludes(from_file);
    app.add_option("--ip", options.ips,
                   "The printer's IP address; for several printers give it once for each "
                   "--device, in the same order, or once with --consecutive")
        ->type_name("A.B.C.D")
        ->capture_default_str();
    app.add_flag("--consecutive", options.consecutive,
                 "Count up from --ip: the first printer gets it, each next printer the next "
                 "address (.100, .101, ...), all inside the netmask's network");
    app.add_option("--netmask", options.netmask, "The network's netmask")
        ->type_name("M")
        ->capture_default_str();
    app.add_option("--gateway", options.gateway, "The network's gateway")
        ->type_name("G")
        ->capture_default_str();
    auto* serial = app.add_option("--serial", options.serial_port,
                                  "Send to the printer on this serial port (COM3, ttyUSB0, a "
                                  "path) instead of USB")
                       ->type_name("PORT");
    app.add_option("--baud", options.baud, "The serial port's speed in bit/s")
        ->type_name("N")
        ->check(CLI::PositiveNumber)
        ->needs(serial)
        ->capture_default_str();
    app.add_option("--device", options.devices,
                   "Send to the USB printer at this device node; give it again for more "
                   "printers, one after the other, each with its own address")
        ->type_name("PATH")
        ->excludes(serial);
    bool list = false;
    app.add_flag("--list", list,
                 "Print the printers and serial ports connected, one per line as the window "
                 "lists them, and exit");
    app.add_flag("--dry-run", options.dry_run,
                 "Print which printer gets which address, and each block (passphrase masked) "
                 "with its size; send nothing");
    app.add_option("--wait", options.wait_seconds,
                   "After the sends, wait up to SECONDS in all for the printers to answer on the "
                   "network at their new addresses (a TCP connection to port 9100, tried once a "
                   "second, by any route); before them, make sure nothing answers at those "
                   "addresses yet")
        ->type_name("SECONDS")
        ->check(CLI::PositiveNumber);
    app.add_option("--timeout", options.timeout_seconds,
                   "Give up on a printer whose driver library has not returned after SECONDS "
                   "(the whole cycle: open, write, pause, close): its line says so, the "
                   "printers after it are not sent, and the exit status is 1; 0 waits for ever")
        ->type_name("SECONDS")
        ->check(CLI::Validator(whole_seconds, ""))
        ->capture_default_str();
    app.add_flag("--force", options.force,
                 "Send even when a value looks wrong (an address that is no IPv4 address, a "
                 "gateway outside the network, a passphrase WPA does not allow, something that "
                 "already answers at the address with --wait, ...)");

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {ParsedCommandLine::Action::help, {}, app.help()};
    } catch (const CLI::CallForVersion& version) {
        return {ParsedCommandLine::Action::version, {}, version.what()};
    } catch (const CLI::ParseError& error) {
        return usage_error(error.what());
    }
    if (!options.password_from_stdin && !options.password_file) {
        return usage_error("give the WPA passphrase with --password-stdin or --password-file FILE");
    }
    return {ParsedCommandLine::Action::run, std::move(options), {}};
}
