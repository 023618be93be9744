/*
 * Sends orders to the test network's control side, one line out and one line back, and polls an
 * address until it answers. Each order opens and closes a TCP connection of its own, so calls
 * share no state. Check available() first: without TEST_NETWORK_CONTROL, order() throws.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "network/network_look.hpp"
#include "test_network.hpp"

namespace test_network {

void wait_until_answering(const std::string& address) {
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) {
        throw std::invalid_argument("not an IPv4 address: " + address);
    }
    for (int look = 0; look < 60; ++look) {
        // inet_pton stores the address in network byte order; look_at is given it in host order.
        if (look_at(ntohl(parsed.s_addr)) == LookResult::answered) {
            return;
        }
    }
    throw std::runtime_error("nothing answered at " + address + " within 60 looks");
}

bool available() {
    return std::getenv("TEST_NETWORK_CONTROL") != nullptr;
}

std::string order(const std::string& line) {
    const char* control = std::getenv("TEST_NETWORK_CONTROL");
    if (control == nullptr) {
        throw std::logic_error("not inside the test network");
    }
    const std::string where = control;
    const auto colon = where.rfind(':');
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(where.substr(colon + 1))));
    inet_pton(AF_INET, where.substr(0, colon).c_str(), &address.sin_addr);
    const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(connection);
        throw std::runtime_error("the printers' side does not answer at " + where);
    }
    const std::string sent = line + "\n";
    // Without MSG_NOSIGNAL, a peer that has already closed could end the whole test process with
    // SIGPIPE.
    send(connection, sent.data(), sent.size(), MSG_NOSIGNAL);
    std::string answer;
    char byte = 0;
    while (recv(connection, &byte, 1, 0) == 1 && byte != '\n') {
        answer += byte;
    }
    close(connection);
    // Empty also covers a connection closed before any byte came.
    if (answer.rfind("error", 0) == 0 || answer.empty()) {
        throw std::runtime_error("the printers' side refused \"" + line + "\": " + answer);
    }
    return answer;
}

}  // namespace test_network
