/*
 * Turns the command line's words into one ParsedCommandLine: an action, with the filled options
 * for a run or the text to print for the help, the version or a mistake. The options are declared
 * once on a CLI11 parser, and known_options reads them back from it, so check_arguments judges the
 * words by the same names the parser uses. That check comes before the parse, and its findings, a
 * request for help or the version, and --list are all answered without parsing. What is left goes
 * through the parser, which fills the option fields, and then one last rule about where the
 * passphrase comes from.
 */
#include "command_line_options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "argument_check.hpp"
#include "devices/serial_speeds.hpp"
#include "form/message.hpp"
#include "help_text.hpp"

namespace {

// The answer whenever check_arguments sets passphrase_given. It is a fixed text that repeats
// nothing of what was typed, so the passphrase does not reach the error output.
const std::string passphrase_refusal =
    "the passphrase is never taken from the command line, where other users can read it; "
    "give it on standard input with --password-stdin, or in a file with --password-file FILE";

// SECONDS: a whole number from `least` that fits the option's field.
CLI::Validator whole_seconds(std::int64_t least) {
    // CLI11 takes an empty string from a validator as success and any other text as the error. The
    // empty description passed last keeps the check from adding anything to the option's type
    // name.
    return CLI::Validator(
        [least](std::string& value) -> std::string {
            // Signs, blanks, points and an empty value fail here, so std::stoll below sees digits
            // alone. Ten characters are enough for 2147483647 and too few to overflow a long long.
            const bool digits = !value.empty() && value.size() <= 10 &&
                                std::all_of(value.begin(), value.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
            // Ten digits may still be too large for the field: "9999999999" gets past the digit
            // test and is refused here. With `least` 1, "0" is refused too; "007" is read as 7.
            if (digits && std::stoll(value) >= least &&
                std::stoll(value) <= std::numeric_limits<std::int32_t>::max()) {
                return {};
            }
            return "a whole number of seconds from " + std::to_string(least) + " to " +
                   std::to_string(std::numeric_limits<std::int32_t>::max()) + ", not " +
                   in_quotes(value);
        },
        "");
}

// The word an option takes, without what its checks add (":POSITIVE").
std::string value_word(const CLI::Option& option) {
    const std::string word = option.get_type_name();
    // A flag has type size 0 and so gets an empty word, which is how check_arguments tells that it
    // takes no value. Otherwise the text is cut at the first colon, "SECONDS:POSITIVE" becoming
    // "SECONDS"; with no colon it stays whole.
    return option.get_type_size() == 0 ? std::string() : word.substr(0, word.find(':'));
}

// Every option the parser was given, as the arguments' check knows them.
std::vector<KnownOption> known_options(const CLI::App& app) {
    // Sees just the options declared so far, so it has to be called after the last one is added,
    // the help and version flags included.
    std::vector<KnownOption> known;
    for (const CLI::Option* option : app.get_options()) {
        KnownOption entry;
        // CLI11 keeps the names without their dashes. They are put back because check_arguments
        // compares them with the words as typed.
        for (const std::string& name : option->get_snames()) {
            entry.names.push_back("-" + name);
        }
        for (const std::string& name : option->get_lnames()) {
            entry.names.push_back("--" + name);
        }
        entry.value_word = value_word(*option);
        // The role comes from the parser's own pointers, not from the spelling, so renaming the
        // help or version flag needs no change here.
        if (option == app.get_help_ptr()) {
            entry.role = KnownOption::Role::help;
        } else if (option == app.get_version_ptr()) {
            entry.role = KnownOption::Role::version;
        }
        known.push_back(std::move(entry));
    }
    return known;
}

ParsedCommandLine usage_error(std::string text) {
    return {ParsedCommandLine::Action::usage_error, {}, std::move(text)};
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& more_help) {
    // The parser keeps references to these fields and writes to them during the parse, so
    // `options` is declared before `app` and outlives it. A field whose option is not given keeps
    // its initial value.
    CommandLineOptions options;
    CLI::App app(
        "Puts a printer on a wireless network: writes the network's name, its WPA passphrase "
        "and a fixed address for the printer to the printer connected by USB or a serial "
        "cable, through its driver library. Without options the program opens its window; "
        "with options it needs no display.",
        program_name);
    app.formatter(std::make_shared<HelpFormatter>());
    // The parser enforces "required" during the parse, so the help, the version and --list,
    // answered earlier, work without a network name.
    app.add_option("--ssid", options.ssid, "The network's name (SSID).")
        ->required()
        ->type_name("NAME");
    auto* from_stdin = app.add_flag("--password-stdin", options.password_from_stdin,
                                    "Read the WPA passphrase from the first line of standard "
                                    "input (never from the command line, where other users "
                                    "can read it). Typed at a terminal, it is asked for and "
                                    "not shown.");
    auto* from_file = app.add_option("--password-file", options.password_file,
                                     "Read the WPA passphrase from the first line of FILE.")
                          ->type_name("FILE");
    // Giving both sources makes the parse fail. Giving neither is not covered by this and is
    // caught after the parse.
    from_stdin->excludes(from_file);
    // One value each time an option is given: a word after it is not a second address.
    app.add_option("--ip", options.ips,
                   std::string("The printer's IP address (default ") + form_texts::initial_ip +
                       "). For several printers give it once for each --device, in the same "
                       "order, or once with --consecutive.")
        ->type_name("A.B.C.D")
        ->allow_extra_args(false);
    app.add_flag("--consecutive", options.consecutive,
                 "Count up from --ip: the first printer gets it, each next printer the next "
                 "address (.100, .101, ...), all inside the netmask's network.");
    app.add_option(
           "--netmask", options.netmask,
           std::string("The network's netmask (default ") + form_texts::initial_netmask + ").")
        ->type_name("M");
    app.add_option(
           "--gateway", options.gateway,
           std::string("The network's gateway (default ") + form_texts::initial_gateway + ").")
        ->type_name("G");
    auto* serial = app.add_option("--serial", options.serial_port,
                                  "Send to the printer on this serial port (COM3, ttyUSB0, or a "
                                  "path) instead of USB.")
                       ->type_name("PORT");
    app.add_option("--baud", options.baud,
                   "The serial port's speed in bit/s, with --serial (default " +
                       std::to_string(default_serial_speed) +
                       "): a standard speed, such as 9600, 19200, 38400, 57600 or 115200.")
        ->type_name("N")
        ->check(CLI::Validator(
            [](const std::string& value) -> std::string {
                std::int32_t speed = 0;
                // The conversion fails for text that is not a number or does not fit 32 bits, and
                // `speed` is looked up in the list only when it succeeded.
                if (!CLI::detail::lexical_cast(value, speed) || !is_standard_serial_speed(speed)) {
                    return in_quotes(value) + " is not a serial speed; the speeds are " +
                           standard_serial_speed_list() + " bit/s";
                }
                return {};
            },
            ""))
        ->needs(serial);
    app.add_option("--device", options.devices,
                   "Send to the USB printer at PATH, as --list shows it (/dev/usb/lp0, "
                   "/dev/bus/usb/001/007); give it again for more printers, one after the "
                   "other, each with its own address.")
        ->type_name("PATH")
        ->allow_extra_args(false)
        ->excludes(serial);
    // Declared so that the help shows --list and check_arguments knows it; the answer itself comes
    // from the search through the arguments further down.
    bool list = false;
    app.add_flag("--list", list,
                 "Print the printers and serial ports connected and exit, one line each: the "
                 "value to give --device or --serial, a tab, the name the window shows, a tab, "
                 "and the printer's serial number (empty when unknown).");
    app.add_flag("--dry-run", options.dry_run,
                 "Check everything, print which printer gets which address and each block "
                 "(passphrase masked) with its size, and send nothing.");
    // The least value is 1 here, while --timeout below also accepts 0, which has a meaning of its
    // own there: to wait for ever.
    app.add_option("--wait", options.wait_seconds,
                   "After the sends, wait up to SECONDS in all for the printers to answer on the "
                   "network at their new addresses (a TCP connection to port 9100, tried once a "
                   "second, by any route), one more line per printer; before them, make sure "
                   "nothing answers at those addresses yet. From a computer that is not on the "
                   "printer's network, the line says that it cannot see the printer. Without "
                   "--wait nothing is sent to the network.")
        ->type_name("SECONDS")
        ->check(whole_seconds(1));
    // capture_default_str takes the field's value at this moment as the default to show, so the
    // field must still hold its initial value here.
    app.add_option("--timeout", options.timeout_seconds,
                   "Give up on a printer whose driver library has not returned after SECONDS "
                   "(default 60; 0 waits for ever), counting its whole cycle: open, write, "
                   "pause, close. Its line says so, the printers after it are not sent, and the "
                   "exit status is 1; where only the close did not return, the line says that the "
                   "printer took the settings, and the exit status is 4 unless another is due.")
        ->type_name("SECONDS")
        ->check(whole_seconds(0))
        ->capture_default_str();
    app.add_option("--record", options.record_file,
                   "Append one line per printer to the CSV file FILE once its outcome is final "
                   "(a header line first when the file is new or empty): the time, the printer "
                   "(--device or --serial, its name and serial number), the address, netmask, "
                   "gateway and SSID it was sent (never the passphrase), sent or not and why, "
                   "and with --wait whether it answered on the network. A file that cannot be "
                   "written stops the run before anything is sent.")
        ->type_name("FILE");
    app.add_flag("--force", options.force,
                 "Send even when a value looks wrong (an address that is not an IPv4 address, a "
                 "gateway outside the network, a passphrase WPA does not allow, a network name "
                 "or passphrase that starts or ends with a blank, something that already "
                 "answers at the address with --wait, ...); the values are sent exactly as "
                 "given.");
    app.add_flag("-q,--quiet", options.quiet,
                 "Print only the result line of each printer (and with --wait its line from "
                 "the watch, with --dry-run the address it would get): none of the lines that "
                 "show the block and the driver's handle. Errors still go to standard error.");
    app.set_help_flag("-h,--help", "Print this help and exit.");
    // Kept in a variable because it is used both for the flag and for the result returned when
    // check_arguments finds the version asked for.
    const std::string version = std::string(program_name) + " " + WIFI_VERSION;
    app.set_version_flag("-V,--version", version, "Print the program's version and exit.");

    // Mistakes first, in the tool's words, then what was asked for.
    const ArgumentCheck check = check_arguments(arguments, known_options(app), more_help);
    // Tested before the problem text, which can quote an argument: for "foo --password-stdin word"
    // both are set, and the refusal wins.
    if (check.passphrase_given) {
        return usage_error(passphrase_refusal);
    }
    if (!check.problem.empty()) {
        return usage_error(check.problem);
    }
    // Help goes before the version when both are asked for.
    if (check.help) {
        return {ParsedCommandLine::Action::help, {}, app.help()};
    }
    if (check.version) {
        return {ParsedCommandLine::Action::version, {}, version};
    }

    // Listing needs nothing else, and takes nothing else.
    if (std::find(arguments.begin(), arguments.end(), "--list") != arguments.end()) {
        // The search found --list, so a count of one means it stands alone. "--list --quiet"
        // counts two and is refused.
        if (arguments.size() != 1) {
            return usage_error("--list takes no other options");
        }
        return {ParsedCommandLine::Action::list, {}, {}};
    }

    // CLI11's parse for a vector takes the words from the back, so they must be handed over in
    // reverse: "--ssid Shop" goes in as "Shop", "--ssid". It also changes the vector, hence a
    // copy.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        // CallForHelp and CallForVersion derive from ParseError, so their handlers must stay above
        // the general one, or a request for help would come out as a usage error.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {ParsedCommandLine::Action::help, {}, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {ParsedCommandLine::Action::version, {}, version};
    } catch (const CLI::ParseError& error) {
        // Reports what check_arguments does not look at: a missing --ssid, a value its validator
        // refused, options that exclude or need each other.
        return usage_error(error.what());
    }
    // Counted after the parse because the fields alone cannot tell: a default value typed out by
    // the operator still counts as given.
    options.ip_given = app.count("--ip") > 0;
    options.netmask_given = app.count("--netmask") > 0;
    options.gateway_given = app.count("--gateway") > 0;
    if (!options.password_from_stdin && !options.password_file) {
        return usage_error("give the WPA passphrase with --password-stdin or --password-file FILE");
    }
    // Moved only now that the parser, which refers to these fields, has finished with them.
    return {ParsedCommandLine::Action::run, std::move(options), {}};
}
