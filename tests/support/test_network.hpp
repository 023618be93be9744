// The printers' side of the test network (tests/network/test_network.py), ordered
// over its control connection: printers join, refuse and leave, and it counts the
// connections that reached them. Only inside that network; outside it, available()
// is false and a test must look at nothing but 127.0.0.0/8.
#pragma once

#include <string>

namespace test_network {

bool available();
// Sends one order ("join 192.168.1.100") and returns its answer line ("ok").
std::string order(const std::string& line);

inline void join(const std::string& address) {
    order("join " + address);
}
// Returns once this computer sees something answer at `address`: an address it looked
// at before the address existed may still be resolving on its link for a second or so,
// long enough for a program's own one-second look to miss it.
void wait_until_answering(const std::string& address);
inline void refuse(const std::string& address) {
    order("refuse " + address);
    wait_until_answering(address);
}
inline void leave(const std::string& address) {
    order("leave " + address);
}
inline int connections(const std::string& address) {
    return std::stoi(order("connections " + address));
}

}  // namespace test_network
