// A stand-in for Windows' wlanapi.dll, which the window test puts in the system folder
// for one program of its own (Wine has no WLAN service, and its own library lists
// nothing): one interface, which sees "Shop" on the first reading and "Shop" and
// "Back office" on every later one. Each reading, once its list is made, appends a
// line to the file FAKE_WLANAPI_LOG names, so that the test knows when one has come.
#include <windows.h>

#include <wlanapi.h>

#include <cstddef>
#include <cstring>

namespace {

LONG readings = 0;
// What WlanOpenHandle gives out: any value that is not a null handle.
char client_handle = 0;

// Pages of their own, zeroed: blocks of the process heap, freed again on the reading
// thread, corrupted the 32-bit program's heap under Wine.
void* allocate(std::size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void log_reading() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"FAKE_WLANAPI_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    static const char line[] = "WlanGetAvailableNetworkList\r\n";
    DWORD done = 0;
    WriteFile(file, line, sizeof line - 1, &done, nullptr);
    CloseHandle(file);
}

void set_network(WLAN_AVAILABLE_NETWORK& network, const char* ssid, ULONG quality) {
    network.dot11Ssid.uSSIDLength = static_cast<ULONG>(std::strlen(ssid));
    std::memcpy(network.dot11Ssid.ucSSID, ssid, network.dot11Ssid.uSSIDLength);
    network.dot11BssType = dot11_BSS_type_infrastructure;
    network.uNumberOfBssids = 1;
    network.bNetworkConnectable = TRUE;
    network.wlanSignalQuality = quality;
    network.bSecurityEnabled = TRUE;
    network.dot11DefaultAuthAlgorithm = DOT11_AUTH_ALGO_RSNA_PSK;
    network.dot11DefaultCipherAlgorithm = DOT11_CIPHER_ALGO_CCMP;
}

}  // namespace

extern "C" {

// The library's entry point: no C runtime start, so that the library needs nothing but
// kernel32.dll.
BOOL WINAPI fake_wlanapi_entry(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

__declspec(dllexport) DWORD WINAPI
    WlanOpenHandle(DWORD, PVOID, PDWORD pdwNegotiatedVersion, PHANDLE phClientHandle) {
    *pdwNegotiatedVersion = 2;
    *phClientHandle = &client_handle;
    return ERROR_SUCCESS;
}

__declspec(dllexport) DWORD WINAPI WlanCloseHandle(HANDLE, PVOID) {
    return ERROR_SUCCESS;
}

__declspec(dllexport) DWORD WINAPI
    WlanEnumInterfaces(HANDLE, PVOID, PWLAN_INTERFACE_INFO_LIST* ppInterfaceList) {
    auto* list = static_cast<WLAN_INTERFACE_INFO_LIST*>(allocate(sizeof(WLAN_INTERFACE_INFO_LIST)));
    if (list == nullptr) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    list->dwNumberOfItems = 1;
    list->InterfaceInfo[0].InterfaceGuid = {
        0x7e57ab1e, 0x0001, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
    std::memcpy(list->InterfaceInfo[0].strInterfaceDescription, L"Test adapter",
                sizeof L"Test adapter");
    list->InterfaceInfo[0].isState = wlan_interface_state_disconnected;
    *ppInterfaceList = list;
    return ERROR_SUCCESS;
}

__declspec(dllexport) DWORD WINAPI
    WlanGetAvailableNetworkList(HANDLE, const GUID*, DWORD, PVOID,
                                PWLAN_AVAILABLE_NETWORK_LIST* ppAvailableNetworkList) {
    const LONG reading = InterlockedIncrement(&readings);
    const DWORD count = reading == 1 ? 1 : 2;
    auto* list = static_cast<WLAN_AVAILABLE_NETWORK_LIST*>(allocate(
        offsetof(WLAN_AVAILABLE_NETWORK_LIST, Network) + count * sizeof(WLAN_AVAILABLE_NETWORK)));
    if (list == nullptr) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    list->dwNumberOfItems = count;
    set_network(list->Network[0], "Shop", 80);
    if (count > 1) {
        set_network(list->Network[1], "Back office", 60);
    }
    *ppAvailableNetworkList = list;
    log_reading();
    return ERROR_SUCCESS;
}

__declspec(dllexport) VOID WINAPI WlanFreeMemory(PVOID pMemory) {
    VirtualFree(pMemory, 0, MEM_RELEASE);
}

}  // extern "C"
