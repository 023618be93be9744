// The command line's arguments looked over before the option parser takes them, so
// that a mistake is named in the tool's own words and before any check of what is
// required: an unknown or misspelt option, with the nearest real one when one is close
// ("unknown option '--gatway' (did you mean --gateway?); try --help"), a word where an
// option belongs, an option without its value. It also finds whether the help or the
// version is asked for (a mistake comes first), and whether the passphrase itself was
// given.
#pragma once

#include <string>
#include <vector>

struct KnownOption {
    enum class Role { plain, help, version };

    // Every spelling: "-h", "--help".
    std::vector<std::string> names;
    // The word the option takes ("NAME"); empty for a flag.
    std::string value_word;
    Role role = Role::plain;
};

struct ArgumentCheck {
    bool help = false;
    bool version = false;
    // An option that looks like it carries the passphrase (--password VALUE, --psk ...),
    // given where an option or a value belongs, or a word right after --password-stdin:
    // never echoed back, and before anything else.
    bool passphrase_given = false;
    // The first argument the options do not take, said in one line; empty when there
    // is none.
    std::string problem;
};

// `more_help` are further arguments that ask for the help where an option belongs
// ("/?" on Windows).
ArgumentCheck check_arguments(const std::vector<std::string>& arguments,
                              const std::vector<KnownOption>& known,
                              const std::vector<std::string>& more_help = {});

// The real option nearest to `typed` ("--gatway", "help", "-v"), or empty when none is
// close: the same letters in another case or with other dashes, one or two letters
// off (fewer in a short name), or the start of exactly one option's name.
std::string nearest_option(const std::string& typed, const std::vector<KnownOption>& known);
