#include "argument_check.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "form/message.hpp"

namespace {

std::string lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The name without the dashes before it: "gatway" for "--gatway".
std::string bare(const std::string& name) {
    return name.substr(std::min(name.find_first_not_of('-'), name.size()));
}

bool is_long(const std::string& name) {
    return name.size() > 2 && name.starts_with("--");
}

// Letters to insert, delete, replace or swap with their neighbour to make `a` into `b`.
std::size_t edits_between(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// "--password VALUE", "--passphrase=...", "--psk ...": what an option that carries the
// passphrase is called elsewhere.
bool looks_like_a_passphrase_option(const std::string& name) {
    static constexpr const char* secret_options[] = {"--pass", "--psk", "--wpa", "--key",
                                                     "--secret"};
    return std::any_of(std::begin(secret_options), std::end(secret_options),
                       [&name](const char* start) { return name.starts_with(start); });
}

// The option that reads the passphrase from standard input: a word after it, or a value
// given it with "=", is most likely the passphrase itself.
bool reads_passphrase_from_stdin(const KnownOption* option) {
    return option != nullptr && std::find(option->names.begin(), option->names.end(),
                                          "--password-stdin") != option->names.end();
}

const KnownOption* find_option(const std::string& name, const std::vector<KnownOption>& known) {
    for (const KnownOption& option : known) {
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) {
            return &option;
        }
    }
    return nullptr;
}

std::string with_hint(const std::string& text, const std::string& nearest) {
    if (nearest.empty()) {
        return text + "; try --help";
    }
    // The hint is the way on already.
    const std::string hint = " (did you mean " + nearest + "?)";
    return nearest == "--help" ? text + hint : text + hint + "; try --help";
}

}  // namespace

std::string nearest_option(const std::string& typed, const std::vector<KnownOption>& known) {
    const std::string word = lower_case(bare(typed));
    if (word.empty()) {
        return {};
    }
    // The same letters in another case or with other dashes: "-v" for -V, "ssid" or
    // "-ssid" for --ssid.
    for (const KnownOption& option : known) {
        for (const std::string& name : option.names) {
            if (lower_case(bare(name)) == word && name != typed) {
                return name;
            }
        }
    }
    // Fewer letters off for a short word, whose every neighbour is another word.
    const std::size_t allowed = word.size() <= 2 ? 0 : word.size() <= 4 ? 1 : 2;
    std::string closest;
    std::size_t fewest = allowed + 1;
    std::vector<std::string> starting_so;
    for (const KnownOption& option : known) {
        for (const std::string& name : option.names) {
            if (!is_long(name)) {
                continue;
            }
            const std::string candidate = lower_case(bare(name));
            // No fewer edits than the lengths differ: most words need no counting.
            const std::size_t apart = word.size() > candidate.size()
                                          ? word.size() - candidate.size()
                                          : candidate.size() - word.size();
            if (apart < fewest) {
                if (const std::size_t edits = edits_between(word, candidate); edits < fewest) {
                    closest = name;
                    fewest = edits;
                }
            }
            if (word.size() >= 3 && candidate.starts_with(word)) {
                starting_so.push_back(name);
            }
        }
    }
    if (closest.empty() && starting_so.size() == 1) {
        return starting_so.front();
    }
    return closest;
}

ArgumentCheck check_arguments(const std::vector<std::string>& arguments,
                              const std::vector<KnownOption>& known,
                              const std::vector<std::string>& more_help) {
    ArgumentCheck check;
    // The first mistake is the one told.
    const auto problem = [&check](const auto& text) {
        if (check.problem.empty()) {
            check.problem = text();
        }
    };
    bool options_end = false;
    const KnownOption* previous = nullptr;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        const KnownOption* const after = previous;
        previous = nullptr;
        if (!options_end && argument == "--") {
            options_end = true;
            continue;
        }
        if (!options_end &&
            std::find(more_help.begin(), more_help.end(), argument) != more_help.end()) {
            check.help = true;
            continue;
        }
        // "-5" is a word, as the option parser takes it.
        const bool looks_like_option =
            !options_end && (is_long(argument) ||
                             (argument.size() > 1 && argument[0] == '-' && argument[1] != '-' &&
                              !std::isdigit(static_cast<unsigned char>(argument[1]))));
        if (!looks_like_option) {
            if (reads_passphrase_from_stdin(after)) {
                check.passphrase_given = true;
                continue;
            }
            problem([&] {
                return with_hint("unexpected argument " + in_quotes(argument),
                                 nearest_option(argument, known));
            });
            continue;
        }
        const std::size_t equals = argument.find('=');
        std::string name = is_long(argument) ? argument.substr(0, equals) : argument.substr(0, 2);
        const KnownOption* option = find_option(name, known);
        if (option == nullptr && !is_long(argument)) {
            // "-ssid": a long option with one dash, most likely; named whole.
            name = argument.substr(0, equals);
        }
        if (option == nullptr) {
            const std::string nearest = nearest_option(name, known);
            if (nearest.empty() && looks_like_a_passphrase_option(name)) {
                check.passphrase_given = true;
            } else {
                problem([&] { return with_hint("unknown option " + in_quotes(name), nearest); });
            }
            // Whatever it takes is not looked at: it may be the passphrase.
            continue;
        }
        if (!is_long(argument) && argument.size() > 2) {
            // Several short flags in one ("-qh"), each one the options know.
            for (const char letter : argument.substr(2)) {
                const KnownOption* flag = find_option(std::string{'-', letter}, known);
                if (flag == nullptr || !flag->value_word.empty()) {
                    problem([&] { return with_hint("unknown option " + in_quotes(argument), {}); });
                    option = nullptr;
                    break;
                }
                check.help = check.help || flag->role == KnownOption::Role::help;
                check.version = check.version || flag->role == KnownOption::Role::version;
            }
            if (option == nullptr) {
                continue;
            }
        }
        check.help = check.help || option->role == KnownOption::Role::help;
        check.version = check.version || option->role == KnownOption::Role::version;
        previous = option;
        if (option->value_word.empty() && equals != std::string::npos) {
            if (reads_passphrase_from_stdin(option)) {
                check.passphrase_given = true;
            } else {
                problem([&] { return name + " takes no value; try --help"; });
            }
            continue;
        }
        if (option->value_word.empty() || equals != std::string::npos) {
            continue;
        }
        if (index + 1 == arguments.size()) {
            problem([&] {
                return name + " takes a value: " + name + " " + option->value_word + "; try --help";
            });
        }
        // The value, whatever it looks like: "--ssid -Shop-" is a name. One that looks
        // like an option carrying the passphrase is refused all the same.
        ++index;
        previous = nullptr;
        if (index < arguments.size()) {
            const std::string value_name = arguments[index].substr(0, arguments[index].find('='));
            check.passphrase_given =
                check.passphrase_given || (looks_like_a_passphrase_option(value_name) &&
                                           find_option(value_name, known) == nullptr);
        }
    }
    return check;
}
