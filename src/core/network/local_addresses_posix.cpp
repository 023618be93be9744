// This computer's addresses on Linux: getifaddrs.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>

#include "network/local_addresses.hpp"

namespace {

// The caller must have checked that the family is AF_INET before this cast.
std::uint32_t host_order(const sockaddr* address) {
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

}  // namespace

std::vector<InterfaceAddress> local_ipv4_addresses() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) {
        return {};
    }
    // Frees the whole list on every way out, also when push_back throws; the entries are read only
    // while it lives.
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owned(first, freeifaddrs);
    std::vector<InterfaceAddress> addresses;
    for (const ifaddrs* entry = first; entry != nullptr; entry = entry->ifa_next) {
        // An entry may come without an address, so the null test has to stand before the family is
        // read. An interface with several addresses has an entry for each.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            entry->ifa_netmask == nullptr || (entry->ifa_flags & IFF_UP) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        addresses.push_back({host_order(entry->ifa_addr), host_order(entry->ifa_netmask)});
    }
    return addresses;
}
