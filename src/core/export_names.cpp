/*
 * Builds three spellings of a function name: f, _f@4 and f@4.
 */
#include "export_names.hpp"

std::vector<std::string> export_names(const char* name, int argument_bytes) {
    const std::string suffix = "@" + std::to_string(argument_bytes);
    return {name, "_" + std::string(name) + suffix, name + suffix};
}
