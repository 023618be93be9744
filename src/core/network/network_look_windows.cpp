// The look on Windows: Winsock, a non-blocking connect, and select for its end.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

#include "network/network_look.hpp"

namespace {

// Winsock is started once, on first use, and left running until the process ends.
bool winsock_started() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        WSADATA data{};
        started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
    return started;
}

class Socket {
  public:
    Socket() : handle(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)) {}
    ~Socket() {
        if (handle != INVALID_SOCKET) {
            closesocket(handle);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    const SOCKET handle;
};

LookResult answer_for(int error) {
    // A reset is a device that answers with no listener on the port.
    if (error == 0 || error == WSAECONNREFUSED) {
        return LookResult::answered;
    }
    return error == WSAENETUNREACH ? LookResult::no_route : LookResult::silent;
}

}  // namespace

LookResult look_at(std::uint32_t address, std::uint16_t port, std::chrono::milliseconds bound) {
    if (!winsock_started()) {
        return LookResult::silent;
    }
    const Socket connection;
    if (connection.handle == INVALID_SOCKET) {
        return LookResult::silent;
    }
    u_long non_blocking = 1;
    if (ioctlsocket(connection.handle, FIONBIO, &non_blocking) != 0) {
        return LookResult::silent;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(address);
    if (connect(connection.handle, reinterpret_cast<const sockaddr*>(&target), sizeof target) ==
        0) {
        return LookResult::answered;
    }
    if (const int error = WSAGetLastError(); error != WSAEWOULDBLOCK) {
        return answer_for(error);
    }
    // A connection made shows as writable, a failed one in the exception set.
    fd_set writable;
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(connection.handle, &writable);
    FD_SET(connection.handle, &failed);
    const long milliseconds = static_cast<long>(bound.count());
    timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
    if (select(0, nullptr, &writable, &failed, &limit) <= 0) {
        return LookResult::silent;
    }
    int error = 0;
    int size = sizeof error;
    if (getsockopt(connection.handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                   &size) != 0) {
        return LookResult::silent;
    }
    return answer_for(error);
}
