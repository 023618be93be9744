/*
 * Checks how parse_command_line turns a list of arguments into an action, a text and a set of
 * options. Rows of two tables go through one parameterised test, which compares the action and,
 * for a refusal, looks for a piece of the message. The tests after the tables read the option
 * fields of accepted lines, defaults included, and hold the help text to its form, feeding its own
 * examples back to the parser. No test leaves anything behind for another, so they can run in any
 * order.
 */
#include "command_line_options.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Action = ParsedCommandLine::Action;

// One row of the tables: the arguments as they stand after the program's name, and what must come
// of them. The members are filled in order, so a row that needs more_help has to give error first,
// if only as an empty string, as the "/?" rows do.
struct OptionsCase {
    // Shown by PrintTo when a row fails. The test names carry a row number instead, since the
    // suites are given no name generator.
    const char* name;
    std::vector<std::string> arguments;
    // Compared for every row. The text is looked at for usage_error alone, so rows for run, list,
    // help and version check nothing but the action.
    Action action;
    // For a usage error: a piece of its text.
    std::string error = {};
    // Further arguments that ask for the help, as a Windows program takes "/?".
    std::vector<std::string> more_help = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OptionsCase. Without it a failing row would be shown as a dump of the struct's bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) {
    *os << c.name;
}

// Empty because a row brings all its input with it; the class ties the parameter type to the suite
// name that both tables are instantiated for.
class CommandLineRulesTest : public testing::TestWithParam<OptionsCase> {};

// Runs once for each row of both tables, so a rule checked here holds for all refusals in them: a
// wording that breaks the one-line rule fails in every row that meets it.
TEST_P(CommandLineRulesTest, AcceptsOrRefuses) {
    const OptionsCase& c = GetParam();
    // The same "/?" is a request for help when the row also lists it in more_help, and an
    // unexpected argument when it does not.
    const ParsedCommandLine parsed = parse_command_line(c.arguments, c.more_help);
    // A wrong action does not end the test, so the message of a refusal is still examined and both
    // faults show in one run.
    EXPECT_EQ(parsed.action, c.action) << parsed.text;
    if (c.action == Action::usage_error) {
        // A row for a usage error must give a piece of text, since a search for an empty string
        // succeeds in any message.
        EXPECT_NE(parsed.text.find(c.error), std::string::npos) << parsed.text;
        // One line, in the tool's words: none of the parser's own.
        EXPECT_EQ(parsed.text.find('\n'), std::string::npos) << parsed.text;
        EXPECT_EQ(parsed.text.find("The following argument"), std::string::npos) << parsed.text;
    }
}

// Limits are tried from both sides. Exactly one passphrase source is needed, so none and both are
// refused. --wait starts at 1 but --timeout at 0, so "0" is refused for the first and accepted for
// the second. 99999999999 is above 2147483647 and must be refused, not wrapped or cut to a smaller
// number. A speed has to be on the list of serial speeds: 4800 is, 12345 is not.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommandLineRulesTest,
    testing::Values(
        OptionsCase{"stdin", {"--ssid", "Shop", "--password-stdin"}, Action::run},
        OptionsCase{"file", {"--ssid=Shop", "--password-file", "/tmp/p"}, Action::run},
        OptionsCase{"missing_ssid", {"--password-stdin"}, Action::usage_error, "--ssid"},
        OptionsCase{"no_passphrase_source",
                    {"--ssid", "Shop"},
                    Action::usage_error,
                    "--password-stdin or --password-file"},
        OptionsCase{"both_passphrase_sources",
                    {"--ssid", "Shop", "--password-stdin", "--password-file", "p"},
                    Action::usage_error,
                    "--password-"},
        OptionsCase{"passphrase_option",
                    {"--ssid", "Shop", "--password", "hunter2"},
                    Action::usage_error,
                    "--password-stdin, or in a file with --password-file"},
        OptionsCase{"passphrase_option_with_equals",
                    {"--ssid", "Shop", "--passphrase=hunter2"},
                    Action::usage_error,
                    "never taken from the command line"},
        OptionsCase{"psk_option",
                    {"--psk", "hunter2", "--ssid", "Shop", "--password-stdin"},
                    Action::usage_error,
                    "never taken from the command line"},
        OptionsCase{"unknown_option",
                    {"--ssid", "Shop", "--password-stdin", "--colour"},
                    Action::usage_error,
                    "--colour"},
        OptionsCase{"baud_without_serial",
                    {"--ssid", "Shop", "--password-stdin", "--baud", "9600"},
                    Action::usage_error,
                    "--baud requires --serial"},
        OptionsCase{"baud_not_a_number",
                    {"--ssid", "Shop", "--password-stdin", "--serial", "COM3", "--baud", "fast"},
                    Action::usage_error,
                    "--baud"},
        OptionsCase{"baud_zero",
                    {"--ssid", "Shop", "--password-stdin", "--serial", "COM3", "--baud", "0"},
                    Action::usage_error,
                    "--baud"},
        OptionsCase{
            "baud_too_large",
            {"--ssid", "Shop", "--password-stdin", "--serial", "COM3", "--baud", "99999999999"},
            Action::usage_error,
            "--baud"},
        OptionsCase{"baud_unsupported",
                    {"--ssid", "Shop", "--password-stdin", "--serial", "COM3", "--baud", "12345"},
                    Action::usage_error,
                    "'12345' is not a serial speed; the speeds are 50, 75, 110, "},
        OptionsCase{"baud_standard_but_not_offered_by_the_window",
                    {"--ssid", "Shop", "--password-stdin", "--serial", "COM3", "--baud", "4800"},
                    Action::run},
        OptionsCase{
            "serial_and_device",
            {"--ssid", "Shop", "--password-stdin", "--serial", "COM3", "--device", "/dev/usb/lp0"},
            Action::usage_error,
            "excludes"},
        OptionsCase{"wait_zero",
                    {"--ssid", "Shop", "--password-stdin", "--wait", "0"},
                    Action::usage_error,
                    "--wait: a whole number of seconds from 1 to 2147483647, not '0'"},
        OptionsCase{"wait_not_a_number",
                    {"--ssid", "Shop", "--password-stdin", "--wait", "2m"},
                    Action::usage_error,
                    "--wait"},
        OptionsCase{
            "timeout_none", {"--ssid", "S", "--password-stdin", "--timeout", "0"}, Action::run},
        OptionsCase{"timeout_negative",
                    {"--ssid", "S", "--password-stdin", "--timeout", "-1"},
                    Action::usage_error,
                    "--timeout"},
        OptionsCase{"timeout_not_a_number",
                    {"--ssid", "S", "--password-stdin", "--timeout", "1m"},
                    Action::usage_error,
                    "--timeout"},
        OptionsCase{"timeout_too_large",
                    {"--ssid", "S", "--password-stdin", "--timeout", "99999999999"},
                    Action::usage_error,
                    "--timeout"},
        OptionsCase{"list", {"--list"}, Action::list},
        OptionsCase{"list_with_more",
                    {"--list", "--ssid", "Shop"},
                    Action::usage_error,
                    "--list takes no other options"},
        OptionsCase{"help", {"--help"}, Action::help},
        OptionsCase{"version", {"--version"}, Action::version},
        OptionsCase{"quiet", {"--ssid", "S", "--password-stdin", "--quiet"}, Action::run},
        OptionsCase{"quiet_short", {"-q", "--ssid", "S", "--password-stdin"}, Action::run}));

// The spellings people bring from other tools, and their mistakes: named in the tool's
// words, with the nearest real option, before anything is said about what is missing.
INSTANTIATE_TEST_SUITE_P(
    Habits, CommandLineRulesTest,
    testing::Values(
        OptionsCase{"h_is_help", {"-h"}, Action::help},
        OptionsCase{"help_among_others", {"--ssid", "Shop", "-h"}, Action::help},
        OptionsCase{"a_mistake_before_the_help",
                    {"--ssid", "Shop", "-h", "--gatway"},
                    Action::usage_error,
                    "unknown option '--gatway' (did you mean --gateway?)"},
        OptionsCase{"short_flags_together", {"-qh"}, Action::help},
        OptionsCase{"v_is_version", {"-V"}, Action::version},
        OptionsCase{"slash_question_is_help_on_windows", {"/?"}, Action::help, "", {"/?"}},
        OptionsCase{
            "slash_question_after_options", {"--ssid", "x", "/?"}, Action::help, "", {"/?"}},
        OptionsCase{"slash_question_as_a_value_is_a_name",
                    {"--ssid", "/?", "--password-stdin"},
                    Action::run,
                    "",
                    {"/?"}},
        OptionsCase{"slash_question_elsewhere",
                    {"/?"},
                    Action::usage_error,
                    "unexpected argument '/?'; try --help"},
        OptionsCase{"bare_help",
                    {"help"},
                    Action::usage_error,
                    "unexpected argument 'help' (did you mean --help?)"},
        OptionsCase{"unknown_before_required",
                    {"--bogus"},
                    Action::usage_error,
                    "unknown option '--bogus'; try --help"},
        OptionsCase{"misspelt_with_hint",
                    {"--ssid", "x", "--password-stdin", "--ip", "10.0.0.1", "--gatway", "10.0.0.1"},
                    Action::usage_error,
                    "unknown option '--gatway' (did you mean --gateway?); try --help"},
        OptionsCase{"misspelt_with_its_value",
                    {"--gatway=10.0.0.1"},
                    Action::usage_error,
                    "unknown option '--gatway' (did you mean --gateway?)"},
        OptionsCase{"letters_swapped",
                    {"--ssid", "x", "--password-stdin", "--dyr-run"},
                    Action::usage_error,
                    "(did you mean --dry-run?)"},
        OptionsCase{"the_start_of_one_option",
                    {"--ssid", "x", "--password-stdin", "--cons"},
                    Action::usage_error,
                    "unknown option '--cons' (did you mean --consecutive?)"},
        OptionsCase{"one_dash", {"-ssid", "x"}, Action::usage_error, "(did you mean --ssid?)"},
        OptionsCase{"short_in_another_case", {"-v"}, Action::usage_error, "(did you mean -V?)"},
        OptionsCase{"misspelt_passphrase_source",
                    {"--ssid", "x", "--passwd-stdin"},
                    Action::usage_error,
                    "unknown option '--passwd-stdin' (did you mean --password-stdin?)"},
        OptionsCase{"nothing_close",
                    {"--ssid", "x", "--password-stdin", "--colour"},
                    Action::usage_error,
                    "unknown option '--colour'; try --help"},
        OptionsCase{"a_second_address_without_ip",
                    {"--ssid", "x", "--ip", "10.0.0.5", "10.0.0.6", "--password-stdin"},
                    Action::usage_error,
                    "unexpected argument '10.0.0.6'; try --help"},
        OptionsCase{"a_word_after_the_end_of_options",
                    {"--ssid", "x", "--password-stdin", "--", "--force"},
                    Action::usage_error,
                    "unexpected argument '--force'"},
        OptionsCase{"value_missing_at_the_end",
                    {"--password-stdin", "--ssid"},
                    Action::usage_error,
                    "--ssid takes a value: --ssid NAME; try --help"},
        // The word after an option is its value, whatever it looks like.
        OptionsCase{"name_that_looks_like_an_option",
                    {"--ssid", "-Shop-", "--password-stdin"},
                    Action::run},
        OptionsCase{"negative_number_as_a_value",
                    {"--ssid", "x", "--password-stdin", "--timeout", "-5"},
                    Action::usage_error,
                    "--timeout: a whole number of seconds from 0 to 2147483647, not '-5'"},
        OptionsCase{"flag_given_a_value",
                    {"--ssid", "x", "--password-stdin", "--dry-run=yes"},
                    Action::usage_error,
                    "--dry-run takes no value; try --help"},
        // Typed where the passphrase would be: refused without being shown again.
        OptionsCase{"passphrase_after_password_stdin",
                    {"--ssid", "x", "--password-stdin", "hunter2"},
                    Action::usage_error,
                    "the passphrase is never taken from the command line"},
        OptionsCase{"passphrase_option_as_a_value",
                    {"--ssid", "--psk=hunter2", "--password-stdin"},
                    Action::usage_error,
                    "the passphrase is never taken from the command line"},
        OptionsCase{"passphrase_given_to_password_stdin",
                    {"--ssid", "x", "--password-stdin=hunter2"},
                    Action::usage_error,
                    "the passphrase is never taken from the command line"}));

// Four ways of typing the passphrase: as a loose word, as the value of a flag that takes none, and
// after two options that exist only to be refused. An error text can end up in logs and on shared
// screens, so the word itself must be missing from it.
TEST(CommandLineOptionsTest, APassphraseOnTheCommandLineIsNeverRepeated) {
    // The vector type is spelled out because the element type of a braced list cannot be deduced
    // from nested braces alone.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--ssid", "x", "--password-stdin", "hunter2"},
          std::vector<std::string>{"--ssid", "x", "--password-stdin=hunter2"},
          std::vector<std::string>{"--ssid", "x", "--password", "hunter2"},
          std::vector<std::string>{"--psk=hunter2", "--ssid", "x"}}) {
        const ParsedCommandLine parsed = parse_command_line(arguments);
        EXPECT_EQ(parsed.action, Action::usage_error);
        // Searches the whole text, so a message that quotes the argument in any form, such as
        // '--psk=hunter2', fails as well.
        EXPECT_EQ(parsed.text.find("hunter2"), std::string::npos) << parsed.text;
    }
}

// Gives the least that is accepted, a name and a passphrase source, so every other field shows its
// default. A default changed in the parser has to be changed here and in the help, whose wording
// is checked further down.
TEST(CommandLineOptionsTest, DefaultsAreTheWindowsInitialValues) {
    const ParsedCommandLine parsed = parse_command_line({"--ssid", "Shop", "--password-stdin"});
    // Stops here on a refusal, because the fields checked below describe a run.
    ASSERT_EQ(parsed.action, Action::run);
    const CommandLineOptions& options = parsed.options;
    // The default address is a list of one, in the same form as addresses given with --ip, so
    // later code need not treat it apart.
    EXPECT_EQ(options.ips, std::vector<std::string>{"192.168.1.100"});
    EXPECT_FALSE(options.consecutive);
    EXPECT_EQ(options.netmask, "255.255.255.0");
    EXPECT_EQ(options.gateway, "192.168.1.1");
    EXPECT_EQ(options.ssid, "Shop");
    EXPECT_TRUE(options.password_from_stdin);
    // Not given is a state of its own here and for serial_port and wait_seconds, different from
    // any value the user could type.
    EXPECT_FALSE(options.password_file);
    EXPECT_FALSE(options.serial_port);
    // The speed is filled in without --serial, although --baud typed without --serial is refused:
    // the rule looks at what was typed, not at the field's value.
    EXPECT_EQ(options.baud, 19200);
    // No device is put in as a default; an empty list is how a run without --device looks.
    EXPECT_TRUE(options.devices.empty());
    EXPECT_FALSE(options.dry_run);
    EXPECT_FALSE(options.force);
    // Nothing touches the network unless asked.
    EXPECT_FALSE(options.wait_seconds);
    // Unlike the wait, the time limit applies without being asked for; a run without one takes an
    // explicit --timeout 0.
    EXPECT_EQ(options.timeout_seconds, 60);
}

// Values differ from the defaults throughout the first command line, so a field that was never
// written cannot pass by chance.
TEST(CommandLineOptionsTest, EveryOptionLandsInItsField) {
    // --serial and --baud are missing from this line because --serial excludes --device; they get
    // a command line of their own below.
    const ParsedCommandLine parsed = parse_command_line({"--ip",
                                                         "10.0.0.5",
                                                         "--netmask",
                                                         "255.0.0.0",
                                                         "--gateway",
                                                         "10.0.0.1",
                                                         "--ssid",
                                                         "Caf\xC3\xA9 2",
                                                         "--password-file",
                                                         "/run/psk",
                                                         "--device",
                                                         "/dev/usb/lp1",
                                                         "--device",
                                                         "/dev/usb/lp0",
                                                         "--dry-run",
                                                         "--force",
                                                         "--wait",
                                                         "90",
                                                         "--timeout",
                                                         "3"});
    ASSERT_EQ(parsed.action, Action::run) << parsed.text;
    const CommandLineOptions& options = parsed.options;
    EXPECT_EQ(options.ips, std::vector<std::string>{"10.0.0.5"});
    EXPECT_EQ(options.netmask, "255.0.0.0");
    EXPECT_EQ(options.gateway, "10.0.0.1");
    // C3 A9 is the UTF-8 form of one accented letter. The name must come through byte for byte,
    // its inner space included.
    EXPECT_EQ(options.ssid, "Caf\xC3\xA9 2");
    EXPECT_EQ(options.password_file, "/run/psk");
    // The order typed is kept, lp1 before lp0, and not sorted: addresses are matched to printers
    // by position. The parentheses keep the comma inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(options.devices, (std::vector<std::string>{"/dev/usb/lp1", "/dev/usb/lp0"}));
    EXPECT_TRUE(options.dry_run);
    EXPECT_TRUE(options.force);
    // Given, the wait holds its number of seconds; the test above shows it empty when the option
    // is absent.
    EXPECT_EQ(options.wait_seconds, 90);
    EXPECT_EQ(options.timeout_seconds, 3);

    // The second command line covers the serial pair, with a speed other than the default 19200 so
    // that a lost value shows.
    const ParsedCommandLine serial = parse_command_line(
        {"--ssid", "Shop", "--password-stdin", "--serial", "ttyUSB0", "--baud", "115200"});
    ASSERT_EQ(serial.action, Action::run) << serial.text;
    // The port name is kept as typed; the parser does not turn ttyUSB0 into a path.
    EXPECT_EQ(serial.options.serial_port, "ttyUSB0");
    EXPECT_EQ(serial.options.baud, 115200);

    // One address for each printer, in order; or one to count up from.
    const ParsedCommandLine listed =
        parse_command_line({"--ssid", "Shop", "--password-stdin", "--device", "/dev/usb/lp0",
                            "--ip", "10.0.0.5", "--device", "/dev/usb/lp1", "--ip", "10.0.0.9"});
    ASSERT_EQ(listed.action, Action::run) << listed.text;
    EXPECT_EQ(listed.options.ips, (std::vector<std::string>{"10.0.0.5", "10.0.0.9"}));
    const ParsedCommandLine counted = parse_command_line(
        {"--ssid", "Shop", "--password-stdin", "--ip", "10.0.0.5", "--consecutive"});
    ASSERT_EQ(counted.action, Action::run) << counted.text;
    // Parsing does not count up: the list keeps its single starting address and the flag travels
    // beside it. The addresses that follow from it are worked out later in the run.
    EXPECT_EQ(counted.options.ips, std::vector<std::string>{"10.0.0.5"});
    EXPECT_TRUE(counted.options.consecutive);
}

// An option added to the parser should be added to this list as well, since nothing here finds out
// by itself which options exist.
TEST(CommandLineOptionsTest, HelpNamesEveryOptionAndVersionTheProgram) {
    const std::string help = parse_command_line({"--help"}).text;
    // The last three entries ask for the short and the long form side by side, with a comma and a
    // blank between them.
    for (const char* option :
         {"--ssid",    "--password-stdin", "--password-file", "--ip",          "--netmask",
          "--gateway", "--serial",         "--baud",          "--device",      "--list",
          "--dry-run", "--force",          "--consecutive",   "--wait",        "--timeout",
          "--help",    "--version",        "-h, --help",      "-V, --version", "-q, --quiet"}) {
        // A plain substring search: it proves that the name occurs somewhere in the help, not that
        // it has an entry of its own.
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // Compared whole, so a new version number or program name has to be changed here too.
    EXPECT_EQ(parse_command_line({"--version"}).text, "wifi-setting-tool 1.0.0");
    EXPECT_EQ(parse_command_line({"-V"}).text, "wifi-setting-tool 1.0.0");
    // The short form must give the same text as --help, byte for byte.
    EXPECT_EQ(parse_command_line({"-h"}).text, help);
}

// --help is read by people, and the manual page is made from it: both forms of the
// command, the notes a manual page has, and none of the option parser's own notation.
TEST(CommandLineOptionsTest, HelpReadsAsWrittenForPeople) {
    const std::string help = parse_command_line({"--help"}).text;
    // rfind with position 0 can match at the very start alone, so this asks whether the help
    // begins with the two usage lines, with nothing in front of them.
    EXPECT_EQ(help.rfind("Usage: wifi-setting-tool --ssid NAME (--password-stdin | "
                         "--password-file FILE) [OPTION]...\n"
                         "  or:  wifi-setting-tool --list\n",
                         0),
              0u)
        << help;
    // The line breaks on both sides make sure that a heading stands alone on its line and is not
    // just a word in a sentence.
    for (const char* section :
         {"\nOptions:\n", "\nExit status:\n", "\nEnvironment:\n", "\nFiles:\n", "\nExamples:\n"}) {
        EXPECT_NE(help.find(section), std::string::npos) << section;
    }
    // The search heeds case and blanks: "-h,--help" is refused here, while "-h, --help" is what
    // the test above wants. The leading blank in " INT" keeps it to the start of a word.
    for (const char* marker : {"REQUIRED", "Excludes", "Needs", "POSITIVE", "=[", " TEXT", " INT",
                               "[Option", ":NUMBER", "Env:", "-h,--help"}) {
        EXPECT_EQ(help.find(marker), std::string::npos) << marker << " in\n" << help;
    }
    // The defaults are said in words, with their options (in lines wrapped anywhere).
    // Plain English: "is not an IPv4 address", never "is no IPv4 address".
    std::string flowing;
    // Joins all words with single blanks, so a phrase broken over two lines can be found:
    // "(default" at a line's end and "19200)" on the next become "(default 19200)".
    for (std::istringstream words(help); words;) {
        std::string word;
        // The last read finds no word and ends the loop; without this test it would add a stray
        // blank.
        if (words >> word) {
            flowing += word + " ";
        }
    }
    // Looks in the joined text, since a line break inside the parentheses would hide the phrase in
    // the help itself.
    for (const char* default_value : {"(default 192.168.1.100)", "(default 255.255.255.0)",
                                      "(default 192.168.1.1)", "(default 19200)"}) {
        EXPECT_NE(flowing.find(default_value), std::string::npos) << default_value;
    }
    // Blanks on both sides keep to whole words, so " is not " does not match. Every word in the
    // joined text is followed by a blank, also at the end of a line.
    for (const char* odd : {" is no ", " are no ", " that is no "}) {
        EXPECT_EQ(flowing.find(odd), std::string::npos) << odd;
    }

    // Every example is a command line the program takes.
    std::istringstream lines(help);
    int examples = 0;
    // Ends with a blank, so that what follows it on the line begins with the first argument.
    const std::string prompt = "$ wifi-setting-tool ";
    for (std::string line; std::getline(lines, line);) {
        // Searched anywhere in the line, so indentation or words before the prompt do no harm;
        // they are left out of the arguments.
        const std::size_t start = line.find(prompt);
        if (start == std::string::npos) {
            continue;
        }
        std::istringstream words(line.substr(start + prompt.size()));
        std::vector<std::string> arguments;
        // Splits at blanks and knows no shell quoting. An example with a quoted name of two words
        // would arrive as two arguments, the quotation marks still on them.
        for (std::string word; words >> word;) {
            arguments.push_back(word);
        }
        const ParsedCommandLine parsed = parse_command_line(arguments);
        // Asks just that the line is not refused, since an example may show --list as well as a
        // send.
        EXPECT_NE(parsed.action, Action::usage_error) << line << ": " << parsed.text;
        ++examples;
    }
    // Without a lower bound the loop would pass when no line matched the prompt, for instance
    // after a change in how the examples are written.
    EXPECT_GE(examples, 4);
}

}  // namespace
