// Network names come from the air. Each record of the input is one access point: a
// strength byte, then the SSID's raw bytes up to the next 0xFF. The list offered is
// unique, valid UTF-8, free of control characters, and in strength order.
#include <algorithm>
#include <map>
#include <set>

#include "form/utf8.hpp"
#include "form/wifi_settings.hpp"
#include "fuzz_input.hpp"
#include "network/networks_in_range.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<SeenNetwork> seen;
    for (const std::string& record : split_input(data, size)) {
        if (!record.empty()) {
            seen.push_back({record.substr(1), static_cast<unsigned char>(record[0]) % 101});
        }
    }
    // Each name's best strength, as the list must order them.
    std::map<std::string, int> strongest;
    for (const SeenNetwork& network : seen) {
        strongest[network.ssid] = std::max(strongest[network.ssid], network.strength);
    }
    const std::vector<std::string> listed = networks_in_range(seen);
    std::set<std::string> names;
    int previous = 101;
    for (const std::string& name : listed) {
        PROPERTY(names.insert(name).second);
        PROPERTY(!name.empty());
        PROPERTY(is_valid_utf8(name));
        PROPERTY(!has_control_characters(name));
        PROPERTY(strongest.count(name) == 1);
        PROPERTY(strongest[name] <= previous);
        previous = strongest[name];
    }
    // Nothing sendable is left out.
    for (const auto& [name, strength] : strongest) {
        if (!name.empty() && is_valid_utf8(name) && !has_control_characters(name)) {
            PROPERTY(names.count(name) == 1);
        }
    }
    return 0;
}
