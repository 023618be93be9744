// Our driver's rule for a serial port's name, against the rule written here again as
// patterns: "COM1" ... "COM256" in any case are /dev/ttyS0 ... /dev/ttyS255, another
// COM number is refused, a path is taken as it stands, any other name is a file under
// /dev/, and a name holding ".." or none at all is refused.
#include <optional>
#include <regex>

#include "device_paths.hpp"
#include "fuzz_input.hpp"
#include "report.hpp"

namespace {

std::optional<std::string> expected_path(const std::string& name) {
    static const std::regex com_number("com[0-9]+", std::regex::icase);
    static const std::regex com_port("com([1-9][0-9]?[0-9]?)", std::regex::icase);
    if (name.empty() || name.find("..") != std::string::npos) {
        return std::nullopt;
    }
    // (The patterns are slow; only a name that starts with a C can match them.)
    if ((name[0] == 'c' || name[0] == 'C') && std::regex_match(name, com_number)) {
        std::smatch number;
        if (!std::regex_match(name, number, com_port) || std::stoi(number[1].str()) > 256) {
            return std::nullopt;
        }
        return "/dev/ttyS" + std::to_string(std::stoi(number[1].str()) - 1);
    }
    return name[0] == '/' ? name : "/dev/" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    std::optional<std::string> path;
    try {
        path = tavrolink::serial_device_path(name);
    } catch (const tavrolink::DriverFailure& failure) {
        PROPERTY(std::string(failure.what()).size() > 0);
    }
    PROPERTY(path == expected_path(name));
    return 0;
}
