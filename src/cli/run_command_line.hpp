// The program without its window: the command line's whole run, for scripts and
// remote shells. Needs no display.
#pragma once

#include <string>
#include <vector>

// Exit statuses: every printer reported the write done (and, with --wait, answered on
// the network); some did not; the command line or its input was wrong and nothing was
// sent; with --wait, every write was done but some printer did not answer in time;
// every write was done (and answered), but the driver library did not return from
// closing a connection within --timeout.
inline constexpr int exit_all_sent = 0;
inline constexpr int exit_not_sent = 1;
inline constexpr int exit_usage = 2;
inline constexpr int exit_not_answered = 3;
// Before 1, 3 and 4: the record misses a printer, whatever the sends did.
inline constexpr int exit_record_incomplete = 5;
inline constexpr int exit_close_not_returned = 4;

// How the program was started, beyond its arguments.
struct ProgramStart {
    // Arguments that also ask for the help: "/?" for a Windows program.
    std::vector<std::string> more_help;
    // Whether --password-stdin asks at a terminal on standard input, with the typing
    // unseen: the program's own start, whose standard input is the operator's. A
    // test's run reads std::cin as it stands.
    bool asks_at_terminal = false;
};

// Runs the command line given by `arguments` (after the program's name): reads the
// passphrase, checks the values, then runs one send cycle per printer (and with --wait
// watches for the printers on the network). The cycles' diagnostic lines (unless
// --quiet) and one result line per printer (and one watch line) go to standard output;
// each error is one line on standard error that starts with the program's name.
int run_command_line(const std::vector<std::string>& arguments, const ProgramStart& start = {});
