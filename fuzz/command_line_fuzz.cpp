// The command line's option rules on any argument list (cut at NUL bytes): parsing
// never throws, a passphrase is never taken from an argument, and a run always knows
// where to read the passphrase and which address to give.
#include <algorithm>

#include "command_line_options.hpp"
#include "fuzz_input.hpp"

namespace {

bool looks_like_a_passphrase_option(const std::string& argument) {
    const std::string name = argument.substr(0, argument.find('='));
    if (name == "--password-stdin" || name == "--password-file") {
        return false;
    }
    for (const char* start : {"--pass", "--psk", "--wpa", "--key", "--secret"}) {
        if (name.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments = split_input(data, size, '\0');
    if (size == 0) {
        arguments.clear();
    }
    ParsedCommandLine parsed;
    try {
        parsed = parse_command_line(arguments);
    } catch (...) {
        PROPERTY(!"parse_command_line threw");
    }
    const auto end = std::find(arguments.begin(), arguments.end(), "--");
    if (std::any_of(arguments.begin(), end, looks_like_a_passphrase_option)) {
        PROPERTY(parsed.action == ParsedCommandLine::Action::usage_error);
    }
    if (parsed.action == ParsedCommandLine::Action::run) {
        const CommandLineOptions& options = parsed.options;
        PROPERTY(options.password_from_stdin != options.password_file.has_value());
        PROPERTY(!options.ips.empty());
        PROPERTY(options.baud > 0);
        PROPERTY(!(options.serial_port && !options.devices.empty()));
    }
    if (parsed.action == ParsedCommandLine::Action::usage_error) {
        PROPERTY(!parsed.text.empty());
    }
    return 0;
}
