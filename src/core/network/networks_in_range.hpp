// The SSID list's rule, whatever the platform reports: the networks this computer
// sees, strongest first, each name once.
#pragma once

#include <string>
#include <vector>

struct SeenNetwork {
    // The name's bytes as the access point announces them.
    std::string ssid;
    // Signal strength in percent (0-100), as both NetworkManager and the WLAN API give it.
    int strength;
};

// The names to offer: strongest first (equal strengths keep their order), each once at
// its strongest, without hidden (empty) names and without names that could not be
// sent as typed (not UTF-8, or holding control characters).
std::vector<std::string> networks_in_range(std::vector<SeenNetwork> seen);
