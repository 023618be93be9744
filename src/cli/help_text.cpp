/*
 * Builds the --help page on top of CLI11's formatter. make_help joins the usage lines, the wrapped
 * description, the option groups and the fixed notes. While the base class lays out the groups it
 * calls back the three make_option functions for each option's names, the word it takes and its
 * description. The base class indents the descriptions, so they are wrapped here only to the width
 * left beside the options' column.
 */
#include "help_text.hpp"

#include <sstream>

#include "command_line_options.hpp"

namespace {

// The options' column, and the width a terminal shows without wrapping.
constexpr std::size_t option_column = 24;
constexpr std::size_t line_width = 80;

// `text` wrapped at blanks to `width` columns, lines joined by "\n" (the formatter
// indents each continuation to the options' column).
std::string wrapped(const std::string& text, std::size_t width) {
    // Reading word by word drops the text's own line breaks and runs of blanks, so a description
    // cannot force a break of its own.
    std::istringstream words(text);
    std::string result;
    std::string line;
    std::string word;
    while (words >> word) {
        // The 1 is the blank before the word. At width 56, a line of 50 takes a word of 5 (50 + 1
        // + 5 = 56), while a word of 6 starts a new line. A word longer than the width stands
        // uncut on a line of its own, since an empty line is never broken.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            result += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // The last line gets no line break; the caller adds one where it needs it.
    return result + line;
}

}  // namespace

HelpFormatter::HelpFormatter() {
    // The same constant is subtracted from the line width in make_option_desc; if the two
    // differed, descriptions would run past the line or break too early.
    column_width(option_column);
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const {
    const std::string program = program_name;
    return "Usage: " + program +
           " --ssid NAME (--password-stdin | --password-file FILE) [OPTION]...\n"
           "  or:  " +
           program + " --list\n\n" + wrapped(app->get_description(), line_width) + "\n" +
           make_groups(app, CLI::AppFormatMode::Normal) + "\n" + help_footer();
}

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool) const {
    // "-h, --help", as people write it.
    std::string names;
    for (const std::string& name : option->get_snames()) {
        names += "-" + name + ", ";
    }
    for (const std::string& name : option->get_lnames()) {
        names += "--" + name + ", ";
    }
    // Cuts the last ", ": "-h, --help, " has 12 characters and keeps 10. With no names at all the
    // subtraction wraps round to a huge count, and substr still returns an empty string.
    return names.substr(0, names.size() - 2);
}

std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    // The word the option takes, without what its checks add (":POSITIVE").
    const std::string word = option->get_type_name();
    // A type size of 0 means a flag, which takes no word. "N:POSITIVE" becomes " N"; without a
    // colon find returns npos and the whole word stays.
    return option->get_type_size() == 0 ? "" : " " + word.substr(0, word.find(':'));
}

std::string HelpFormatter::make_option_desc(const CLI::Option* option) const {
    // 80 - 24 leaves 56 columns for each line of the description.
    return wrapped(option->get_description(), line_width - option_column);
}

std::string help_footer() {
    // Printed exactly as it stands, without passing through wrapped(), so its line breaks and
    // indents are set by hand. The exit codes listed must be kept in step with those
    // run_command_line returns.
    return R"(Exit status:
  0  every printer reported the write done (and, with --wait, answered on the
     network); or --list, --help or --version
  1  a printer did not take the settings: its result line says why
  2  a usage or input error (an unknown option among them), or a value that
     looks wrong without --force: nothing was sent
  3  every printer took the settings, but with --wait some did not answer on
     the network in time, or could not be seen from this computer
  4  every printer took the settings (and, with --wait, answered), but the
     driver library did not return from closing a connection within --timeout
  5  a printer's line could not be written to the --record file (said on
     standard error); it goes before 1, 3 and 4, the result lines say the rest

Environment:
  TAVROLINK_TEST_PRINTER_NODES
                        for tests only: files our Linux driver library takes as
                        USB printers; never set it for real use
  LANGUAGE, LC_ALL, LC_MESSAGES, LANG
                        the window's language: Simplified Chinese for zh_CN,
                        zh_SG and zh-Hans, English otherwise; the command line
                        is always English

Files:
  Tavrolink.dll         the printer's driver library, loaded from the program's
                        own folder only (/usr/lib/wifi-setting-tool/ on Linux)
  /usr/lib/udev/rules.d/70-wifi-setting-tool.rules
                        gives the person at the computer access to USB printers

Examples:
  The one USB printer connected, on the network "Shop", the passphrase typed
  at the prompt (it is not shown):
    $ wifi-setting-tool --ssid Shop --password-stdin
  The same from a script, which reads one result line:
    $ wifi-setting-tool -q --ssid Shop --password-file psk.txt
  Another address, the passphrase from a file:
    $ wifi-setting-tool --ssid Shop --password-file psk.txt --ip 10.0.0.50 --gateway 10.0.0.1
  The same, then waiting up to two minutes for the printer to answer at its address:
    $ wifi-setting-tool --ssid Shop --password-stdin --wait 120
  A printer on a serial port:
    $ wifi-setting-tool --ssid Shop --password-stdin --serial ttyUSB0 --baud 9600
  Three printers given .100, .101 and .102, seen first with --dry-run:
    $ wifi-setting-tool --list
    $ wifi-setting-tool --ssid Shop --password-file psk.txt --consecutive --dry-run --device /dev/usb/lp0 --device /dev/usb/lp1 --device /dev/usb/lp2
)";
}
