// This computer's addresses on Windows: GetAdaptersAddresses.
#include <winsock2.h>
#include <ws2tcpip.h>
// After Winsock 2, which it needs.
#include <iphlpapi.h>

#include <vector>

#include "network/local_addresses.hpp"

std::vector<InterfaceAddress> local_ipv4_addresses() {
    const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    // The list's size may change between two calls: try again with what it asked for.
    ULONG size = 16 * 1024;
    // Holds the list and everything its pointers lead to, so it has to live until the last loop is
    // done.
    std::vector<unsigned char> buffer;
    // Starting from the overflow status lets the loop make its first attempt.
    ULONG status = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < 3 && status == ERROR_BUFFER_OVERFLOW; ++attempt) {
        // The call writes the size it needs back into size, so the next attempt resizes to that.
        buffer.resize(size);
        status = GetAdaptersAddresses(
            AF_INET, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    // Also reached when the third attempt still found the buffer too small; the caller then sees
    // no addresses.
    if (status != NO_ERROR) {
        return {};
    }
    std::vector<InterfaceAddress> addresses;
    for (const auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
         adapter != nullptr; adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp || adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) {
            continue;
        }
        for (const auto* unicast = adapter->FirstUnicastAddress; unicast != nullptr;
             unicast = unicast->Next) {
            const sockaddr* address = unicast->Address.lpSockaddr;
            if (address == nullptr || address->sa_family != AF_INET) {
                continue;
            }
            const ULONG prefix = unicast->OnLinkPrefixLength;
            // A prefix of 24 gives 1 << 8 = 256, less 1 is 255, inverted 0xFFFFFF00. Prefix 0 is
            // handled apart because shifting a 32-bit value by 32 is undefined, and above 32 the
            // unsigned subtraction would wrap.
            const std::uint32_t mask = prefix == 0    ? 0
                                       : prefix >= 32 ? 0xFFFFFFFFU
                                                      : ~((1U << (32 - prefix)) - 1);
            addresses.push_back(
                {ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr), mask});
        }
    }
    return addresses;
}
