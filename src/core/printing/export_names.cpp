/*
 * Builds the three spellings from one another: uniWrite with 12 gives uniWrite, _uniWrite@12 and
 * uniWrite@12.
 */
#include "printing/export_names.hpp"

std::vector<std::string> export_names(const char* name, int argument_bytes) {
    const std::string plain(name);
    const std::string gnu = plain + "@" + std::to_string(argument_bytes);
    std::string microsoft(1, '_');
    microsoft.append(gnu);
    return {plain, microsoft, gnu};
}
