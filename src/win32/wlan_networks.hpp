// The Wi-Fi networks Windows sees, through the WLAN API.
#pragma once

#include <vector>

#include "network/networks_in_range.hpp"

// Every network every wireless interface reports. wlanapi.dll is loaded here, at run
// time, so that the program starts where it is missing. No WLAN service, no
// interface: an empty list. Blocks for the service's answers, so it runs off the UI
// thread.
std::vector<SeenNetwork> read_wlan_networks();
