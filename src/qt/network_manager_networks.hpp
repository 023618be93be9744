// The Wi-Fi networks NetworkManager sees, read over the system D-Bus.
#pragma once

#include <vector>

#include "network/networks_in_range.hpp"

// Every access point of every Wi-Fi device, as reported. Blocks for the D-Bus round
// trips, so it runs off the UI thread. No bus, no NetworkManager, no Wi-Fi device or
// no permission: an empty list.
std::vector<SeenNetwork> read_network_manager_networks();
