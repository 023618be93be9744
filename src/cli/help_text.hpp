// What --help prints, which the manual page is also made from: the synopsis in every
// form, the options as a person reads them (the word each takes, no parser notation),
// and the notes on exit status, environment, files and examples.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

class HelpFormatter : public CLI::Formatter {
  public:
    HelpFormatter();
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override;
    std::string make_option_name(const CLI::Option* option, bool positional) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_option_desc(const CLI::Option* option) const override;
};

// The notes after the options.
std::string help_footer();
