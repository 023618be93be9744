/*
 * Sorts the sightings by strength and keeps the first of each name that could be sent.
 */
#include "network/networks_in_range.hpp"

#include <algorithm>
#include <set>

#include "form/utf8.hpp"
#include "form/wifi_settings.hpp"

std::vector<std::string> networks_in_range(std::vector<SeenNetwork> seen) {
    std::stable_sort(seen.begin(), seen.end(), [](const SeenNetwork& a, const SeenNetwork& b) {
        return a.strength > b.strength;
    });
    std::vector<std::string> names;
    std::set<std::string> listed;
    for (auto& network : seen) {
        // The insert stands last, so only usable names are recorded. A name seen at 80 and 40
        // percent is kept at its place for 80.
        if (network.ssid.empty() || !is_valid_utf8(network.ssid) ||
            has_control_characters(network.ssid) || !listed.insert(network.ssid).second) {
            continue;
        }
        names.push_back(std::move(network.ssid));
    }
    return names;
}
