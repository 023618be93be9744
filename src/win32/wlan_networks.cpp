/*
 * Collects the name and signal quality of the networks each wireless interface reports. The API's
 * functions are looked up at run time, then one client handle serves the whole reading. A failure
 * at any step leaves out what depended on it and is not reported, so an empty result can also mean
 * an error.
 */
#include "wlan_networks.hpp"

#include <windows.h>
#include <wlanapi.h>

namespace {

// The calls as the WLAN API declares them, reached through GetProcAddress.
struct WlanApi {
    decltype(&WlanOpenHandle) open_handle;
    decltype(&WlanCloseHandle) close_handle;
    decltype(&WlanEnumInterfaces) enum_interfaces;
    decltype(&WlanGetAvailableNetworkList) available_networks;
    decltype(&WlanFreeMemory) free_memory;
};

template <typename Function>
bool find(HMODULE library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return function != nullptr;
}

// Loaded once, from System32 only, and kept; nullptr members mean no WLAN API.
const WlanApi* wlan_api() {
    // The outcome of the first call is kept, a failure included; a later call does not try again.
    static const WlanApi* const api = []() -> const WlanApi* {
        HMODULE library = LoadLibraryExW(L"wlanapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        static WlanApi found{};
        // One missing function gives up the whole table, so a non-null result has every member
        // set.
        if (library == nullptr || !find(library, "WlanOpenHandle", found.open_handle) ||
            !find(library, "WlanCloseHandle", found.close_handle) ||
            !find(library, "WlanEnumInterfaces", found.enum_interfaces) ||
            !find(library, "WlanGetAvailableNetworkList", found.available_networks) ||
            !find(library, "WlanFreeMemory", found.free_memory)) {
            return nullptr;
        }
        return &found;
    }();
    return api;
}

}  // namespace

std::vector<SeenNetwork> read_wlan_networks() {
    std::vector<SeenNetwork> seen;
    const WlanApi* api = wlan_api();
    if (api == nullptr) {
        return seen;
    }
    DWORD version = 0;
    HANDLE client = nullptr;
    if (api->open_handle(2, nullptr, &version, &client) != ERROR_SUCCESS) {
        return seen;
    }
    WLAN_INTERFACE_INFO_LIST* interfaces = nullptr;
    if (api->enum_interfaces(client, nullptr, &interfaces) == ERROR_SUCCESS) {
        for (DWORD i = 0; i < interfaces->dwNumberOfItems; ++i) {
            WLAN_AVAILABLE_NETWORK_LIST* networks = nullptr;
            if (api->available_networks(client, &interfaces->InterfaceInfo[i].InterfaceGuid, 0,
                                        nullptr, &networks) != ERROR_SUCCESS) {
                // One interface failing does not cost the networks of the others.
                continue;
            }
            for (DWORD n = 0; n < networks->dwNumberOfItems; ++n) {
                const DOT11_SSID& ssid = networks->Network[n].dot11Ssid;
                // Keeps the read inside the fixed array: a reported length of 40 is cut to 32.
                const ULONG length = ssid.uSSIDLength <= DOT11_SSID_MAX_LENGTH
                                         ? ssid.uSSIDLength
                                         : DOT11_SSID_MAX_LENGTH;
                // An SSID is counted bytes without a terminator, so the length goes along. A
                // network seen by two interfaces is added twice.
                seen.push_back({std::string(reinterpret_cast<const char*>(ssid.ucSSID), length),
                                static_cast<int>(networks->Network[n].wlanSignalQuality)});
            }
            // The API allocated this list, so its own function frees it, once the names are
            // copied.
            api->free_memory(networks);
        }
        api->free_memory(interfaces);
    }
    api->close_handle(client, nullptr);
    return seen;
}
