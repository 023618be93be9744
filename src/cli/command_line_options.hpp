// The command line's options and the rules that check them: which values go to the
// printer, where the passphrase comes from, and which printers receive the block.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "form/form_texts.hpp"

// The address values start as the window's initial ones.
struct CommandLineOptions {
    // One for each printer, or one to count up from (consecutive).
    std::vector<std::string> ips{form_texts::initial_ip};
    bool consecutive = false;
    std::string netmask = form_texts::initial_netmask;
    std::string gateway = form_texts::initial_gateway;
    // Which of the address values were given; the others are the defaults above.
    bool ip_given = false;
    bool netmask_given = false;
    bool gateway_given = false;
    std::string ssid;
    // Never the passphrase itself: the command line is visible to every local user.
    bool password_from_stdin = false;
    std::optional<std::string> password_file;
    std::optional<std::string> serial_port;
    std::int32_t baud = 19200;
    std::vector<std::string> devices;
    bool dry_run = false;
    bool force = false;
    // --quiet: the result lines alone on standard output, none of the diagnostic lines.
    bool quiet = false;
    // --wait: look at each address before the sends, and watch for the printers on the
    // network after them for this long.
    std::optional<int> wait_seconds;
    // How long each printer's whole cycle may take before the run gives up on the
    // driver library; 0: no limit.
    std::int32_t timeout_seconds = 60;
    // --record: the CSV file each printer's line is appended to.
    std::optional<std::string> record_file;
};

struct ParsedCommandLine {
    enum class Action { run, list, help, version, usage_error };

    Action action = Action::usage_error;
    CommandLineOptions options;
    // The help or version text to print, or what is wrong with the command line.
    std::string text;
};

inline constexpr const char* program_name = "wifi-setting-tool";

// The arguments after the program's name. `more_help` are further arguments that ask
// for the help besides -h and --help: "/?" for a Windows program.
ParsedCommandLine parse_command_line(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& more_help = {});
