/*
 * Checks what parse_command_line makes of a list of arguments: an action, a text for the user and
 * the options themselves. The parameterized test runs a table of command lines and looks at the
 * action, and for a refusal at a piece of the text. The plain tests look at the fields after an
 * accepted command line, and at the text of the help and version actions. The last one feeds the
 * help's own examples back into the parser, so help and parser have to be changed together. The
 * tests share no state and can run in any order.
 */
#include "command_line_options.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Action = ParsedCommandLine::Action;

// One row of the table. The rows fill it by position, so a new member goes at the end with a
// default, as error has; rows that expect no usage error then leave it out.
struct OptionsCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    // For a usage error: a piece of its text.
    std::string error = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OptionsCase. The instantiation gives no name generator and its tests are only numbered; the name
// printed here tells which row failed.
void PrintTo(const OptionsCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLineRulesTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(CommandLineRulesTest, AcceptsOrRefuses) {
    const OptionsCase& c = GetParam();
    const ParsedCommandLine parsed = parse_command_line(c.arguments);
    // The parser's text goes into the failure message: when a row meant to run is refused, it
    // tells which rule stopped it.
    EXPECT_EQ(parsed.action, c.action) << parsed.text;
    // A usage error row has to give a piece of text, because find succeeds at once for an empty
    // one and the check would then prove nothing.
    if (c.action == Action::usage_error) {
        EXPECT_NE(parsed.text.find(c.error), std::string::npos) << parsed.text;
    }
}

// Several rows mark the two sides of one rule. A timeout of 0 is accepted while a wait of 0 is
// refused. 4800 is accepted as a speed while 12345, also a plain number, is refused with a list of
// the speeds. 99999999999 is more than a 32-bit int holds (2147483647), so it has to be refused
// and not cut down to some other number. --password, --passphrase and --psk are refused with a
// text about the passphrase, apart from an unknown option such as --colour.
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
                    "12345 is no serial speed; the speeds are 50, 75, 110, "},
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
                    "--wait"},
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
        OptionsCase{"version", {"--version"}, Action::version}));

// Gives only what the parser insists on, a network name and one passphrase source, so the other
// fields show their defaults. The help test below expects the address, netmask, gateway and speed
// in words, so a new default for one of these has to be entered in both tests.
TEST(CommandLineOptionsTest, DefaultsAreTheWindowsInitialValues) {
    const ParsedCommandLine parsed = parse_command_line({"--ssid", "Shop", "--password-stdin"});
    ASSERT_EQ(parsed.action, Action::run);
    const CommandLineOptions& options = parsed.options;
    EXPECT_EQ(options.ips, std::vector<std::string>{"192.168.1.100"});
    EXPECT_FALSE(options.consecutive);
    EXPECT_EQ(options.netmask, "255.255.255.0");
    EXPECT_EQ(options.gateway, "192.168.1.1");
    EXPECT_EQ(options.ssid, "Shop");
    EXPECT_TRUE(options.password_from_stdin);
    EXPECT_FALSE(options.password_file);
    EXPECT_FALSE(options.serial_port);
    // The speed has a value even without --serial. The rule that --baud requires --serial
    // therefore has to go by whether the option was given, not by this field.
    EXPECT_EQ(options.baud, 19200);
    EXPECT_TRUE(options.devices.empty());
    EXPECT_FALSE(options.dry_run);
    EXPECT_FALSE(options.force);
    // Nothing touches the network unless asked.
    EXPECT_FALSE(options.wait_seconds);
    // Unlike wait_seconds, which is unset until asked for, the timeout has a value from the start.
    EXPECT_EQ(options.timeout_seconds, 60);
}

// Takes four command lines, because some options cannot stand together: --serial excludes
// --device, and only one passphrase source may be given. Where an option has a default, the value
// given here differs from it, so a field the parser left alone would show.
TEST(CommandLineOptionsTest, EveryOptionLandsInItsField) {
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
    // C3 A9 is one accented letter in UTF-8. Both bytes and the space come through unchanged: the
    // arguments are already separate strings, so a space needs no quoting here.
    EXPECT_EQ(options.ssid, "Caf\xC3\xA9 2");
    EXPECT_EQ(options.password_file, "/run/psk");
    // The order is that of the command line, not sorted: lp1 was given before lp0. It matters
    // because addresses go to devices by position. The extra parentheses keep the comma inside the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(options.devices, (std::vector<std::string>{"/dev/usb/lp1", "/dev/usb/lp0"}));
    EXPECT_TRUE(options.dry_run);
    EXPECT_TRUE(options.force);
    EXPECT_EQ(options.wait_seconds, 90);
    EXPECT_EQ(options.timeout_seconds, 3);

    const ParsedCommandLine serial = parse_command_line(
        {"--ssid", "Shop", "--password-stdin", "--serial", "ttyUSB0", "--baud", "115200"});
    ASSERT_EQ(serial.action, Action::run) << serial.text;
    // The name is kept as typed, with no /dev/ put before it.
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
    // The parser only notes that counting was asked for. The list keeps its single starting
    // address, and the further ones are left to the run.
    EXPECT_EQ(counted.options.ips, std::vector<std::string>{"10.0.0.5"});
    EXPECT_TRUE(counted.options.consecutive);
}

TEST(CommandLineOptionsTest, HelpNamesEveryOptionAndVersionTheProgram) {
    const std::string help = parse_command_line({"--help"}).text;
    for (const char* option :
         {"--ssid", "--password-stdin", "--password-file", "--ip", "--netmask", "--gateway",
          "--serial", "--baud", "--device", "--list", "--dry-run", "--force", "--consecutive",
          "--wait", "--timeout", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // Compared whole, so the text has no line end of its own, and a new version number has to be
    // entered here too.
    EXPECT_EQ(parse_command_line({"--version"}).text, "wifi-setting-tool 1.0.0");
}

// --help is read by people, and the manual page is made from it: both forms of the
// command, the notes a manual page has, and none of the option parser's own notation.
TEST(CommandLineOptionsTest, HelpReadsAsWrittenForPeople) {
    const std::string help = parse_command_line({"--help"}).text;
    // rfind with position 0 can match only at the very start, so the help has to begin with both
    // forms of the command.
    EXPECT_EQ(help.rfind("Usage: wifi-setting-tool --ssid NAME (--password-stdin | "
                         "--password-file FILE) [OPTION]...\n"
                         "  or:  wifi-setting-tool --list\n",
                         0),
              0u)
        << help;
    // The line breaks on both sides make sure that a title stands alone on its line; the same word
    // inside a sentence does not count.
    for (const char* section :
         {"\nOptions:\n", "\nExit status:\n", "\nEnvironment:\n", "\nFiles:\n", "\nExamples:\n"}) {
        EXPECT_NE(help.find(section), std::string::npos) << section;
    }
    // The search minds upper and lower case, so ordinary words such as needs or excludes are still
    // allowed in a sentence.
    for (const char* marker : {"REQUIRED", "Excludes", "Needs", "POSITIVE", "=[", " TEXT", " INT",
                               "[Option", ":NUMBER", "Env:"}) {
        EXPECT_EQ(help.find(marker), std::string::npos) << marker << " in\n" << help;
    }
    // The defaults are said in words, with their options (in lines wrapped anywhere).
    std::string flowing;
    // Joins the words with one space between them, so a default broken over two lines, with 19200)
    // on the second, is still found as (default 19200). The last extraction fails at the end of
    // the text; the inner test keeps that empty word out, and the loop then stops.
    for (std::istringstream words(help); words;) {
        std::string word;
        if (words >> word) {
            flowing += word + " ";
        }
    }
    for (const char* default_value : {"(default 192.168.1.100)", "(default 255.255.255.0)",
                                      "(default 192.168.1.1)", "(default 19200)"}) {
        EXPECT_NE(flowing.find(default_value), std::string::npos) << default_value;
    }

    // Every example is a command line the program takes.
    std::istringstream lines(help);
    int examples = 0;
    // The dollar sign tells an example from the usage lines, which have the command's name without
    // it.
    const std::string prompt = "$ wifi-setting-tool ";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find(prompt);
        if (start == std::string::npos) {
            continue;
        }
        // Words are split at white space alone, without a shell's rules for quotes. A quoted name
        // of two words would come out as two arguments, quotes included, so the examples in the
        // help have to do without.
        std::istringstream words(line.substr(start + prompt.size()));
        std::vector<std::string> arguments;
        for (std::string word; words >> word;) {
            arguments.push_back(word);
        }
        const ParsedCommandLine parsed = parse_command_line(arguments);
        // Any action but a usage error will do, since an example may also ask for the list, the
        // help or the version.
        EXPECT_NE(parsed.action, Action::usage_error) << line << ": " << parsed.text;
        ++examples;
    }
    // Without this, a change in the way examples are written could leave none to be found, and the
    // loop above would pass without checking anything.
    EXPECT_GE(examples, 4);
}

}  // namespace
